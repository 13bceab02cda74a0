#pragma once

/** Orthonormal Hadamard transforms of 2, 4, 8 and 16 values, Sylvester order.

    Output k is the sum over j of +x_j or -x_j (minus when k AND j has an odd
    number of bits set), added in index order in single precision, then scaled
    so that the transform preserves the sum of squares and is its own inverse.
    That property is what lets a feedback network use it as its mixing matrix
    without changing the loop gain.

    Inputs are taken by value, so an output may alias an input variable.
*/

/** Scale sqrt(1/2), applied in double precision to the two float sums. */
void Hadamard2 (float x0, float x1, float& y0, float& y1);

/** Scale 0.5. */
void Hadamard4 (float x0, float x1, float x2, float x3,
                float& y0, float& y1, float& y2, float& y3);

/** Scale 0.35355338 (1/sqrt(8) in single precision). */
void Hadamard8 (float x0, float x1, float x2, float x3, float x4, float x5, float x6, float x7,
                float& y0, float& y1, float& y2, float& y3, float& y4, float& y5, float& y6, float& y7);

/** Scale 0.25. */
void Hadamard16 (float x0, float x1, float x2, float x3, float x4, float x5, float x6, float x7,
                 float x8, float x9, float x10, float x11, float x12, float x13, float x14, float x15,
                 float& y0, float& y1, float& y2, float& y3, float& y4, float& y5, float& y6, float& y7,
                 float& y8, float& y9, float& y10, float& y11, float& y12, float& y13, float& y14, float& y15);
