#pragma once

/** 2 pi as the LFOs use it: the nearest float, 6.2831855f, a little above
    2 pi. The one LFO that computes in double precision widens this same
    float, so every oscillator of the sound agrees on one constant.
*/
constexpr float twoPi = 6.2831855f;
