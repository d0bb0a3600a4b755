#pragma once
// Sample behaviour on the animated figure: receives its animation events by name and plays a
// sound for each on its own audio source.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"

namespace engine::samples {

class MotionFigure final : public Behaviour {
  public:
    std::shared_ptr<AudioClip> releaseSound;
    std::shared_ptr<AudioClip> landSound;
    int releases = 0;

    void OnRelease(int power);
    void OnLand();
    static void Reflect(TypeInfo<MotionFigure>& t);

  private:
    void Play(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace engine::samples
