#include "game/shell/GameApp.h"

float gScreenScaleX = 1.0f;
float gScreenScaleY = 1.0f;

GameApp::GameApp() {}

GameApp::~GameApp() {}
void GameApp::PlayMusic(int) {}
