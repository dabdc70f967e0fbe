#include "packages/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/tween/TweenSystem.hpp"
#include "packages/tween/Tweens.hpp"

namespace spn {

namespace {

// Frame times are sums of floats: a run that is within this of its end has reached it.
constexpr float kSlack = 1e-5f;
// A zero duration is taken as this, so a tween still passes through its ends in order.
constexpr float kShortest = 1e-4f;

std::string_view TypeName(TweenType type) {
    for (const auto& n : EnumNames(TweenType{}))
        if (n.value == type) return n.name;
    return "?";
}

// An offset that swings `vibrato` times around 0 and dies away to 0 at t = 1.
float Punch(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const float swings = static_cast<float>(std::max(1, vibrato));
    float s = std::sin(t * std::numbers::pi_v<float> * swings);
    if (s < 0.0f) s *= std::clamp(elasticity, 0.0f, 1.0f);
    return s * (1.0f - t);
}

}  // namespace

// --- lifecycle ---

void Tween::Start() {
    // Code (another component's Start, an event) may have played it already.
    if (autoPlay && !everPlayed_) DORestart();
}

void Tween::OnEnable() { world().Get<TweenSystem>().Add(*this); }

void Tween::OnDisable() {
    if (auto* system = world().TryGet<TweenSystem>()) system->Remove(*this);
}

// --- operations ---

void Tween::DORestart() {
    CaptureStart();
    everPlayed_ = true;
    elapsed_ = 0.0f;
    delayWaited_ = 0.0f;
    waitingDelay_ = true;
    startPending_ = true;
    backwards_ = false;
    complete_ = false;
    playing_ = true;
    Apply();
}

void Tween::DOPlay() {
    if (!everPlayed_) {
        DORestart();
        return;
    }
    if (backwards_ ? elapsed_ <= 0.0f : complete_) return;  // already where this direction leads
    playing_ = true;
}

void Tween::DOPause() { playing_ = false; }

void Tween::DOPlayForward() {
    if (!everPlayed_) {
        DORestart();
        return;
    }
    if (complete_) return;
    backwards_ = false;
    playing_ = true;
}

void Tween::DOPlayBackwards() {
    waitingDelay_ = false;  // backwards never waits
    startPending_ = false;
    complete_ = false;
    backwards_ = true;
    playing_ = elapsed_ > 0.0f;
}

void Tween::DORewind() {
    DORestart();
    playing_ = false;
}

void Tween::DOComplete() {
    if (complete_) return;
    CaptureStart();
    everPlayed_ = true;
    if (Endless()) {
        const float length = LoopLength();
        elapsed_ = std::max(1.0f, std::ceil(elapsed_ / length - kSlack)) * length;
    } else {
        elapsed_ = TotalDuration();
    }
    waitingDelay_ = false;
    startPending_ = false;
    backwards_ = false;
    playing_ = false;
    complete_ = true;
    Apply();
    onComplete.Invoke();
}

void Tween::SetDelay(float seconds) { delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f; }

// --- running ---

float Tween::LoopLength() const { return std::isfinite(duration) ? std::max(duration, kShortest) : kShortest; }

float Tween::TotalDuration() const {
    return Endless() ? std::numeric_limits<float>::infinity() : LoopLength() * static_cast<float>(std::max(1, loops));
}

void Tween::Advance(float seconds) {
    if (!playing_ || !(seconds > 0.0f)) return;
    const Ref<Tween> self(this);
    if (waitingDelay_) {
        delayWaited_ += seconds;
        if (delayWaited_ + kSlack < delay) return;
        // What is left of this frame after the delay; no more than this frame, should the delay
        // have been shortened below the time already waited.
        seconds = std::min(seconds, std::max(0.0f, delayWaited_ - delay));
        waitingDelay_ = false;
    }
    if (startPending_) {
        startPending_ = false;
        onStart.Invoke();
        // A listener may have stopped, turned or restarted it, or destroyed it.
        if (!self || !playing_ || waitingDelay_) return;
    }
    if (!backwards_) {
        elapsed_ += seconds;
        if (!Endless() && elapsed_ + kSlack >= TotalDuration()) {
            elapsed_ = TotalDuration();
            playing_ = false;
            complete_ = true;
            Apply();
            onComplete.Invoke();
            return;
        }
    } else {
        elapsed_ -= seconds;
        if (elapsed_ <= kSlack) {
            elapsed_ = 0.0f;
            playing_ = false;
            Apply();
            onRewind.Invoke();
            return;
        }
    }
    Apply();
}

void Tween::CaptureStart() {
    if (startCaptured_) return;
    startCaptured_ = true;
    // The start of a from-current tween is taken once, so every restart returns to the same place.
    if (auto current = ReadTweenProperty(gameObject(), tweenType)) start_ = *current;
}

glm::vec4 Tween::ValueAt(float position) const {
    const float length = LoopLength();
    float loop = 0.0f;  // which loop, counted from 0
    float t = 1.0f;     // how far into it, 0..1
    if (Endless() || position + kSlack < TotalDuration()) {
        loop = std::floor(position / length);
        t = std::clamp((position - loop * length) / length, 0.0f, 1.0f);
    } else {
        loop = static_cast<float>(std::max(1, loops) - 1);
    }
    if (loopType == TweenLoop::Yoyo && std::fmod(loop, 2.0f) >= 1.0f) t = 1.0f - t;  // the way back mirrors the way out

    const auto widen = [this](const TweenValue& v) {
        return tweenType == TweenType::Fade ? glm::vec4(v.Scalar()) : v.value;
    };
    const glm::vec4 a = fromCurrent && startCaptured_ ? start_ : widen(from);
    const glm::vec4 b = widen(to);
    if (tweenType == TweenType::PunchScale) return a + b * Punch(t, vibrato, elasticity);
    const glm::vec4 step = loopType == TweenLoop::Incremental ? (b - a) * loop : glm::vec4(0.0f);
    return a + step + (b - a) * EaseProgress(ease, t);
}

void Tween::Apply() {
    if (WriteTweenProperty(gameObject(), tweenType, ValueAt(elapsed_)) || warned_) return;
    warned_ = true;
    LogWarning("tween \"" + id + "\" on \"" + transform().Path() + "\": a " + std::string(TypeName(tweenType)) +
               " tween needs " + std::string(TweenTypeNeeds(tweenType)) + " on its object");
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Tween, [](spn::TypeBuilder<spn::Tween>& t) {
    using spn::Tween;
    using spn::Tweens;
    t.Field("id", &Tween::id);
    t.Field("tweenType", &Tween::tweenType);
    t.Field("from", &Tween::from);
    t.Field("to", &Tween::to);
    t.Field("fromCurrent", &Tween::fromCurrent);
    t.Field("duration", &Tween::duration);
    t.Field("delay", &Tween::delay);
    t.Field("ease", &Tween::ease);
    t.Field("loops", &Tween::loops);
    t.Field("loopType", &Tween::loopType);
    t.Field("autoPlay", &Tween::autoPlay);
    t.Field("ignoreTimeScale", &Tween::ignoreTimeScale);
    t.Field("vibrato", &Tween::vibrato);
    t.Field("elasticity", &Tween::elasticity);
    t.Field("onStart", &Tween::onStart);
    t.Field("onComplete", &Tween::onComplete);
    t.Field("onRewind", &Tween::onRewind);
    // Each operation also comes as "<name>ById" with the id as argument: it acts on the tweens
    // of that id on the same object, so one event target reaches any of the object's tweens.
    const std::pair<const char*, Tweens::Operation> operations[] = {
        {"DORestart", &Tween::DORestart},
        {"DOPlay", &Tween::DOPlay},
        {"DOPause", &Tween::DOPause},
        {"DOPlayForward", &Tween::DOPlayForward},
        {"DOPlayBackwards", &Tween::DOPlayBackwards},
        {"DORewind", &Tween::DORewind},
        {"DOComplete", &Tween::DOComplete},
    };
    for (const auto& [name, op] : operations) {
        t.Operation(name, op);
        t.Operation(std::string(name) + "ById",
                    [op = op](Tween& self, const std::string& id) { Tweens::ById(self.gameObject(), id, op); });
    }
    t.Operation("SetDelay", &Tween::SetDelay);
});
