// Easing curves over progress t in 0..1, each exactly 0 at 0 and 1 at 1.
// These are the well-known Penner curves; back and elastic leave 0..1 on
// the way (back-in dips below 0 first, elastic-out overshoots past 1).
#pragma once

namespace eng {
namespace easing {

float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float exponentialIn(float t);
float exponentialOut(float t);

float backIn(float t);
float backOut(float t);
float backInOut(float t);

// period: the length of one swing as a fraction of the whole (0.3 is a
// lively wobble, larger periods swing slower and fewer times).
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

float bounceOut(float t);

}  // namespace easing
}  // namespace eng
