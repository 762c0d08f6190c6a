#pragma once
// Easing shared by the interface's motions.

// Critically damped approach of target with no speed limit: the velocity is
// kept by the caller between frames, and the result never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
