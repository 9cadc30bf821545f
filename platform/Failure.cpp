// Failure.cpp: the texts of the layer's failures.
#include "Failure.h"

namespace vexlor {

const char* FailureText(TPlatformFailure reason) {
    switch (reason) {
#define VEXLOR_FAILURE_TEXT(name, text) \
    case TPlatformFailure::name: return text;
        VEXLOR_PLATFORM_FAILURES(VEXLOR_FAILURE_TEXT)
#undef VEXLOR_FAILURE_TEXT
    }
    // Reached only by a value outside the list, since each listed reason returns above.
    return "";
}

std::string TPlatformError::Message() const {
    std::string text = FailureText(Reason);
    // The space only joins two non-empty parts: NoFailure with detail "x" gives "x", not " x".
    if (!Detail.empty()) text += (text.empty() ? "" : " ") + Detail;
    return text;
}

std::string TPlatformError::Line(const std::string& program) const { return program + ": " + Message(); }

}  // namespace vexlor
