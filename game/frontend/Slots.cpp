#include "game/frontend/Slots.h"

#include "game/shell/Anim.h"

void Slots::LoadImages()
{
    LoadAnim("images/slot/slot_machine", 2, false, 0, 0, 1, false);
    LoadAnim("images/slot/slot_symbols", 2, false, 224, 192, 7, false);
    LoadAnim("images/slot/slot_win", 2, false, 963, 201, 2, false);
    LoadAnim("images/slot/slot_spin", 2, false, 283, 283, 4, false);
    LoadAnim("images/slot/slot_numbers", 2, false, 63, 73, 10, false);
    LoadAnim("images/slot/slot_shine", 2, false, 256, 192, 4, false);
}
