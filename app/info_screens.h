// The two full-screen information screens, white on blue in text mode.
#pragma once

// The data directories are missing or hold no ordinary file. Waits for Enter.
void screen_configuration_error();
// The program's name and version. Waits for Enter.
void screen_about();
