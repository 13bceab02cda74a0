#pragma once

/** The design of MoistVerb's network, as data: how long each of its sixteen
    lines is, what feeds it, how loud it is in the output, and the slow
    wobble they share. The reverb builds itself from these tables and its
    sample loops (Kernels.h) only read them.
*/
struct MoistVerbDesign
{
    static constexpr int numLines = 16;

    /** Index of each line's length, in milliseconds, in the sequence of primes
        2, 3, 5, 7, ... (index 0 is 2): 29, 31, 37, 59, 79, 83, 107, 113, 139,
        223, 251, 257, 269, then the three short lines 3, 5 and 11. Prime
        lengths share no common period, so the echoes never line up.
    */
    static constexpr int primeIndices[numLines] { 9, 10, 11, 16, 21, 22, 27, 29, 33, 47, 53, 54, 56, 1, 2, 4 };

    /** What feeds a line besides the network's own mix. */
    enum class Input
    {
        left,
        right,
        mid
    };

    /** Line 0 is fed from the left input and line 1 from the right; the rest
        take the mid, (left + right) / 2. A line fed from one side is heard
        only on that side; a line fed from the mid is heard on both.
    */
    static constexpr Input inputs[numLines] {
        Input::left, Input::right, Input::mid, Input::mid, Input::mid, Input::mid, Input::mid, Input::mid,
        Input::mid,  Input::mid,   Input::mid, Input::mid, Input::mid, Input::mid, Input::mid, Input::mid,
    };

    /** Weight of each line's tap in the output it is heard in. */
    static constexpr float tapWeights[numLines] {
        0.35f, 0.35f, 0.35f, 0.35f, 0.25f, 0.15f, 0.0625f, 0.0625f,
        0.25f, 0.25f, 0.35f, 0.35f, 0.25f, 0.15f, 0.0625f, 0.0625f,
    };

    /** The line that one side alone feeds and hears (inputs[line] == side). */
    static constexpr int OwnLine (Input side)
    {
        for (int j = 0; j < numLines; ++j)
            if (inputs[j] == side)
                return j;
        return -1;
    }

    /** The wobble all lines share: a sine at lfoHz that shortens each line by
        up to lfoDepth of its length (a slow, slight detuning that keeps the
        tail from ringing metallic).
    */
    static constexpr float lfoHz = 1.1f;
    static constexpr float lfoDepth = 0.002f;

    /** Most samples whose taps are read before any of them is fed. */
    static constexpr int maxSpan = 64;
};

static_assert (MoistVerbDesign::OwnLine (MoistVerbDesign::Input::left) == 0
                   && MoistVerbDesign::OwnLine (MoistVerbDesign::Input::right) == 1,
               "the sample loops add a side's own line first, then the shared ones in order");
