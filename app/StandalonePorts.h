#pragma once

// Opens the standalone shell's own menu: its audio and MIDI device settings, and saving,
// loading and resetting the whole state (the menu of the Options button that the shell's
// own title bar carried). Only code built into the application can reach the shell.
void openStandalonePorts();
