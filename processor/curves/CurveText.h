#pragma once

#include "processor/curves/CurvePoint.h"

#include <string>

/** The text form of a curve in the state block: each point as x,y,bend; with five decimals
    for x and y and four for bend, no spaces, every point ending with ';'.
    Formatting and parsing never depend on the locale.
*/

/** Appends value with exactly decimals fraction digits (1..18), never in exponent notation.
    Rounds halves away from zero; a value that is not finite is written as 0, and a negative
    value that rounds to zero is written without a sign.
*/
void appendFixed (std::string& text, float value, int decimals);

/** The text of one curve, e.g. "0.00000,0.00000,0.0000;0.50000,1.00000,0.6000;". */
std::string formatCurveString (const Curve& points);

/** Reads curve text leniently and never fails: unreadable records are skipped, and a text
    with fewer than two readable points gives the default ducking curve A. The result is
    always sanitised.
*/
Curve parseCurveString (const std::string& text);

/** The state key of curve [curveIndex][slot]: "b", the index, "s", the slot (e.g. "b4s1"). */
std::string curveStateKey (int curveIndex, int slot);
