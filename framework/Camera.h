// Camera.h: the arithmetic of the viewer's camera and of its inertial spin, as
// plain functions of values: mouse position words, drag offsets, committing
// and normalising angles, the wheel step, the damped spin and the caption
// texts. Nothing here draws or needs a window; TVexlor keeps the fields and
// calls these.
//
// Camera, speed and intensity values are single precision; each expression is
// evaluated in double precision and rounded to float once, when it is stored,
// which is what the captions' digits and the spin's tick counts depend on.
#pragma once

#include <cstdint>
#include <string>

namespace vexlor {

// 5 pixels of drag turn the scene by one degree.
constexpr double kPixelsPerDegree = 5;
// 75 pixels of drag move the scene by one unit.
constexpr double kPixelsPerUnit = 75;
// One wheel message changes the camera distance by a tenth.
constexpr double kWheelStep = 0.1;
// The projection's far clipping plane, in scene units in front of the eye.
constexpr double kFarPlane = 100;
// The wheel keeps the camera distance where the view stays well formed and the
// scene stays in sight: the eye never reaches the origin, and at the far end
// everything within kSceneRadius of the origin (the demo's cube reaches 1.8)
// still lies in front of the far plane instead of being clipped away.
constexpr double kSceneRadius = 10;
constexpr double kMinDistance = 0.01;
constexpr double kMaxDistance = kFarPlane - kSceneRadius;
// Speed × interval in milliseconds × this is a step in degrees; damping ×
// interval × this is a speed decrement.
constexpr double kTimeScale = 0.01;
// A spin ends once both speeds are below this.
constexpr double kStopSpeed = 0.01;
// A long spin lets the angles grow without bound, and in single precision a
// large angle cannot take a small step exactly (beyond 2^21 degrees a step of
// 0.1 is lost altogether). Below this size a step of 0.1 is off by at most
// 0.1 %; past it whole turns are taken off, which leaves the view as it was.
constexpr float kLargestAccurateAngle = 3600;

// a + b in double precision, rounded once to the float it is stored as.
inline float StoredSum(float a, double b) { return static_cast<float>(static_cast<double>(a) + b); }

// A 16-bit position word of a mouse message as a client position. The layer
// packs signed positions, so a drag left of the window gives 65535 for -1 and
// one far to the right keeps its value.
int PositionFromWord(std::uint16_t word);

struct DragAngles {
    float phi, theta;
};
// The turn of a left drag dx, dy pixels from its press point: right increases
// phi, down increases theta.
DragAngles LeftDragAngles(int dx, int dy);

struct DragOffset {
    float x, y;
};
// The move of a right drag dx, dy pixels from its press point. Window rows grow
// downwards, scene y upwards.
DragOffset RightDragOffset(int dx, int dy);

// One step into 0..360 at most: an angle of 720 or more stays above 360.
float NormaliseOnce(float angle);

// A committed angle after a left release takes in the drag's turn.
float CommitAngle(float committed, float drag);

// The camera distance after one wheel message; only the delta's sign counts.
float WheelStep(float distance, std::int16_t delta);

// An angle after one tick of a spin at the given speed.
float AdvanceAngle(float angle, float speed, double interval);

// A speed after one damped tick: it moves towards zero by damping × interval ×
// the time scale, and the last step takes it exactly to zero, never past.
float DampedSpeed(float speed, float damping, double interval);

// A damped spin ends when both speeds have fallen below the stop speed.
bool SpinHasStopped(float speedPhi, float speedTheta);

// What the camera shows: committed values plus the drag in progress.
struct CameraView {
    float r, phi, theta, x, y;
};

// The camera caption: angles within one turn in whole degrees, halves upward.
std::string CameraCaption(const CameraView& view);

// The spin speed caption of a damped tick.
std::string SpinSpeedCaption(float speedPhi, float speedTheta);

// The ambient intensity kept within 0..1; a value that is not a number gives 0.
float ClampedAmbient(float value);

// The ambient caption: the stored intensity in whole percent, truncated.
std::string AmbientCaption(float intensity);

}  // namespace vexlor
