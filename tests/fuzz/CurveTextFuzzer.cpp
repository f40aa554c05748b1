#include "SanitisedCheck.h"

#include "processor/curves/CurveRendering.h"
#include "processor/curves/CurveTable.h"
#include "processor/curves/CurveText.h"

#include <cstdint>
#include <string>

// Any text reads as a sanitised curve that renders to finite values in 0..1, and the written
// form of what was read reads back to the same text.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    const auto curve = parseCurveString (text);
    requireSanitised (curve, "parseCurveString");

    const auto written = formatCurveString (curve);

    if (formatCurveString (parseCurveString (written)) != written)
        std::abort();

    float table[CurveTable::size];
    renderCurveTable (curve, table, CurveTable::size);

    for (const auto v : table)
        if (!std::isfinite (v) || v < -1.0e-6f || v > 1.0f + 1.0e-6f)
            std::abort();

    return 0;
}
