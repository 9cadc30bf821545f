// Camera.cpp: the camera and spin arithmetic of the viewer and its captions.
#include "Camera.h"

#include <algorithm>
#include <cmath>

#include "SysUtils.h"

namespace vexlor {

namespace {

// Zero stays 0, so a wheel delta of 0 leaves the distance factor at 1 and a speed of 0 gets no
// decrement.
double Sign(double v) { return v == 0 ? 0 : (v > 0 ? 1 : -1); }

}  // namespace

int PositionFromWord(std::uint16_t word) { return static_cast<std::int16_t>(word); }

DragAngles LeftDragAngles(int dx, int dy) {
    // The divisor is a double, so part degrees survive: 7 pixels give 1.4.
    return {static_cast<float>(dx / kPixelsPerDegree), static_cast<float>(dy / kPixelsPerDegree)};
}

DragOffset RightDragOffset(int dx, int dy) {
    return {static_cast<float>(dx / kPixelsPerUnit), static_cast<float>(-dy / kPixelsPerUnit)};
}

float NormaliseOnce(float angle) {
    // One turn at most is taken off: 725 becomes 365. The second test sees this result, and a tiny
    // negative angle can round up to exactly 360 there.
    if (angle >= 360) angle = StoredSum(angle, -360);
    if (angle < 0) angle = StoredSum(angle, 360);
    return angle;
}

float CommitAngle(float committed, float drag) { return NormaliseOnce(StoredSum(committed, drag)); }

float WheelStep(float distance, std::int16_t delta) {
    // A distance of 85 and a positive delta give 93.5, which the clamp cuts to 90.
    const double scaled = (1 + Sign(delta) * kWheelStep) * distance;
    return static_cast<float>(std::clamp(scaled, kMinDistance, kMaxDistance));
}

float AdvanceAngle(float angle, float speed, double interval) {
    angle = StoredSum(angle, interval * speed * kTimeScale);
    // fmod is exact and keeps the sign: -3605 becomes -5.
    if (std::fabs(angle) >= kLargestAccurateAngle) angle = std::fmod(angle, 360.0f);
    return angle;
}

float DampedSpeed(float speed, float damping, double interval) {
    // With positive damping the decrement has the speed's sign, so both directions slow down:
    // speed -10, damping 1 and 50 ms give -0.5, leaving -9.5.
    float decrement = static_cast<float>(Sign(speed) * damping * interval * kTimeScale);
    // Without this cap a speed of 0.3 less 0.5 would turn the spin backwards.
    if (std::fabs(speed) < std::fabs(decrement)) decrement = speed;
    return StoredSum(speed, -static_cast<double>(decrement));
}

bool SpinHasStopped(float speedPhi, float speedTheta) {
    return std::fabs(speedPhi) < kStopSpeed && std::fabs(speedTheta) < kStopSpeed;
}

std::string CameraCaption(const CameraView& view) {
    // floor(v + 0.5): halves go upwards, so -0.5 shows as 0.
    const float phi = static_cast<float>(std::floor(NormaliseOnce(view.phi) + 0.5));
    // Rounding follows normalising, so 359.7 shows as 360, not 0.
    const float theta = static_cast<float>(std::floor(NormaliseOnce(view.theta) + 0.5));
    return "Kamera: R=" + FloatToStr(view.r) + ", Phi=" + FloatToStr(phi) + ", Theta=" + FloatToStr(theta) +
           ", X=" + FloatToStr(view.x) + ", Y=" + FloatToStr(view.y);
}

std::string SpinSpeedCaption(float speedPhi, float speedTheta) {
    return "Szybkosc obrotow: Phi=" + FloatToStr(speedPhi) + ", Theta=" + FloatToStr(speedTheta);
}

float ClampedAmbient(float value) {
    if (!(value >= 0)) value = 0;  // negative or not a number
    if (value > 1) value = 1;
    return value;
}

std::string AmbientCaption(float intensity) {
    // The float nearest 0.29 lies just below it, so it shows as 28%.
    const int percent = static_cast<int>(100.0 * intensity);
    return "Natezenie oswietlenia otoczenia: " + std::to_string(percent) + "%";
}

}  // namespace vexlor
