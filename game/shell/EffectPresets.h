// The strip every effect preset draws a frame of: "images/particles", 8
// frames of 49 x 49, loaded once when loading is done and kept for the run.
#pragma once

class Anim;

extern Anim* gParticleStrip;
void LoadParticleStrip();
