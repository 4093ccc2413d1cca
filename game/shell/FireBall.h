// Thin entry point until the fireballs land: their strip, a loading step.
#pragma once

void LoadFireBallStrip();
