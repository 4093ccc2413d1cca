// The input script's waits (QUOBBLE_INPUT_SCRIPT, "<ms> wait <limit-ms>
// word..."): the program hands each line of its state log to the stand-in,
// and a waiting script goes on once a line holds every word, its later
// lines timed from then.
#pragma once

namespace Win32Host
{
void NoteStateLine(const char* theLine);
}
