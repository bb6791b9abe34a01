// The sliders of the patch editor as plain data: the track a drag is held
// to, the field its value is written in and the lowest value it gives. The
// value is the pointer's column less the track's left edge, so it runs
// from `lowest` to right - left. The screen and zebfx read these; nothing
// here calls the machine.
#pragma once

struct PatchSlider {
    const char* name;   // lower case, one word
    int left, top, right, bottom;
    int field_x, field_y;
    int lowest;
};

constexpr int highest_value(const PatchSlider& s) { return s.right - s.left; }

// Volume shows 51 - amp, the volume divisor.
inline constexpr PatchSlider volume_slider{"volume", 50, 370, 100, 380, 171, 371, 5};
inline constexpr PatchSlider order1_slider{"order1", 50, 395, 300, 405, 199, 385, 0};
inline constexpr PatchSlider order2_slider{"order2", 50, 420, 300, 430, 207, 410, 0};
inline constexpr PatchSlider order3_slider{"order3", 50, 445, 300, 455, 199, 435, 0};
inline constexpr PatchSlider amp1_slider{"amp1", 330, 395, 370, 405, 405, 395, 0};
inline constexpr PatchSlider amp2_slider{"amp2", 330, 420, 370, 430, 405, 420, 0};
inline constexpr PatchSlider amp3_slider{"amp3", 330, 445, 370, 455, 405, 445, 0};
inline constexpr PatchSlider duration_slider{"duration", 250, 378, 450, 388, 427, 367, 15};

// The volume slider's value for the divisor `amp`, and back.
constexpr int volume_of(int amp) { return 51 - amp; }
constexpr int amp_of(int volume) { return 51 - volume; }
