// The input script's waits and captures (QUOBBLE_INPUT_SCRIPT): the program
// hands each line of its state log to the stand-in, and a script waiting
// with "<ms> wait <limit-ms> word..." goes on once a line holds every word;
// "<ms> capture <name>" asks the display for the next presented frame.
#pragma once

#include <string>

namespace Win32Host
{
void NoteStateLine(const char* theLine);
// A frame capture the script asked for, handed out once.
bool TakeScriptCapture(std::string& theName);
}
