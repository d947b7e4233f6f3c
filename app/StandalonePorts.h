#pragma once

// Opens the standalone shell's own audio and MIDI device settings; nothing while the
// shell has no window. Only code built into the application can reach the shell.
void openStandalonePorts();
