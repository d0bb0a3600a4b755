/*
 * Turns sound names into playback: a name is looked up in one map, then its clip is loaded and
 * handed to an audio source. Awake has to run first, since it makes the sources and fills the map.
 * Music goes to a fixed channel that remembers its last name and requested volume, while effects
 * take the first idle voice of a shared pool.
 */
#include "game/sound/sound_manager.h"

#include "engine/platform/app.h"

namespace game {

void SetAudioClipInfo::Reflect(engine::RecordInfo<SetAudioClipInfo>& r) {
    r.Field("name", &SetAudioClipInfo::name);
    r.Field("resourceName", &SetAudioClipInfo::resourceName);
    r.Field("isLoop", &SetAudioClipInfo::isLoop);
}

void SoundRegistryData::Reflect(engine::RecordInfo<SoundRegistryData>& r) {
    r.Field("infos", &SoundRegistryData::infos);
}

engine::AudioSource* SoundManager::NewSource() {
    auto* src = gameObject().AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    return src;
}

void SoundManager::Awake() {
    // A rejected copy must leave here, before it adds sources or registers entries.
    if (!ClaimInstanceOrDestroy()) return;
    mClaimed = true;
    world().DontDestroyOnLoad(gameObject());
    for (auto& s : mBGMSources) s = engine::Ref<engine::AudioSource>(NewSource());
    for (auto& s : mSESources) s = engine::Ref<engine::AudioSource>(NewSource());
    // The asset is registered before the manager's own list, and Register keeps the first entry of
    // a name, so the asset wins when both define the same one.
    if (!registryAsset.empty()) {
        if (auto reg = world().assets().LoadData<SoundRegistryData>(registryAsset))
            for (auto& info : reg->infos) Register(info, registryAsset + ".json");
        else
            world().log().Errorf(
                "sound registry '{}' could not be loaded; only the manager's own entries are known",
                registryAsset);
    }
    for (auto& info : infos) Register(info, "SoundManager.infos");
}

void SoundManager::Register(const SetAudioClipInfo& info, const std::string& where) {
    if (info.name.empty() || info.resourceName.empty()) {
        world().log().Errorf(
            "{}: a sound entry needs a name and a resourceName (name '{}', resourceName '{}')", where,
            info.name, info.resourceName);
        return;
    }
    // The first entry of a name wins; a second would silently change what the game plays.
    if (mAudioClipInfos.count(info.name)) {
        world().log().Errorf("{}: sound '{}' is registered twice; the first entry is kept", where, info.name);
        return;
    }
    mAudioClipInfos[info.name] = AudioClipInfo{info.name, info.resourceName, info.isLoop};
}

// StopSE builds the same path to recognise a playing clip, so the two must change together. With
// rootPath "Sound/" and resourceName "SE/hit" the path is "Sound/SE/hit".
std::shared_ptr<engine::AudioClip> SoundManager::Clip(const AudioClipInfo& info) {
    return world().assets().Load<engine::AudioClip>(rootPath + info.resourceName);
}

bool SoundManager::PlayBGM(const std::string& bgmName, BGMType type, float volume) {
    auto it = mAudioClipInfos.find(bgmName);
    if (it == mAudioClipInfos.end()) {
        world().log().Info("not register bgm:" + bgmName);
        return false;
    }
    size_t ch = size_t(type);
    // BGMType::Num converts to 2, the array size, so it is refused here along with a source that
    // is gone.
    if (ch >= mBGMSources.size() || !mBGMSources[ch]) return false;
    if (mBGMNames[ch] == bgmName) {
        world().log().Info(bgmName + " is already playing.");
        return false;
    }
    engine::AudioSource& src = *mBGMSources[ch];
    // Loading comes before the channel is touched, so a failed load leaves the current music as it
    // was.
    auto clip = Clip(it->second);
    if (!clip) return false;  // the loader named the missing file; the channel may try again
    mBGMNames[ch] = bgmName;
    src.Stop();
    src.SetClip(clip);
    // The player's volume multiplies the request's own: 0.5 and 0.8 give 0.4. The request is kept
    // below so that SetBGMVolume can redo the product later.
    src.SetVolume(mBGMVolume * volume);
    src.SetLoop(it->second.isLoop);
    src.Play();
    mBGMRequestVolume[ch] = volume;
    return true;
}

void SoundManager::StopBGM(BGMType type) {
    size_t ch = size_t(type);
    if (ch >= mBGMSources.size() || !mBGMSources[ch]) return;
    mBGMSources[ch]->Stop();
    mBGMSources[ch]->SetClip(nullptr);
    mBGMNames[ch].clear();  // a silent channel plays the same music again when asked
}

void SoundManager::PauseBGM(BGMType type) {
    size_t ch = size_t(type);
    if (ch < mBGMSources.size() && mBGMSources[ch]) mBGMSources[ch]->Pause();
}

bool SoundManager::PlaySE(const std::string& seName, float volume) {
    auto it = mAudioClipInfos.find(seName);
    if (it == mAudioClipInfos.end()) {
        world().log().Info("not register se:" + seName);
        return false;
    }
    engine::AudioSource* voice = nullptr;
    for (auto& s : mSESources)
        if (s && !s->isPlaying()) {
            voice = s.get();
            break;
        }
    if (!voice) return false;  // a full pool drops the effect quietly
    auto clip = Clip(it->second);
    if (!clip) return false;
    voice->SetClip(clip);
    voice->SetVolume(mSEVolume * volume);
    voice->SetLoop(it->second.isLoop);
    voice->Play();
    // The run summary tells how often each effect was heard.
    if (auto* summary = world().Get<engine::RunSummary>()) {
        // A new entry holds no number yet and starts at 1; later plays add one. Dropped effects
        // have already returned and are not counted.
        auto& played = summary->game["soundsPlayed"][seName];
        played = played.is_number() ? played.get<int>() + 1 : 1;
    }
    return true;
}

bool SoundManager::StopSE(const std::string& seName) {
    auto it = mAudioClipInfos.find(seName);
    if (it == mAudioClipInfos.end()) {
        world().log().Info("not register se:" + seName);
        return false;
    }
    for (auto& s : mSESources) {
        const auto& clip = s ? s->clip() : nullptr;
        // A voice keeps its clip after the sound ends, so holding the clip does not prove that it
        // is playing.
        if (!clip || !s->isPlaying()) continue;
        // The clip's path names it exactly, folders in the resource name included.
        if (clip->assetPath == rootPath + it->second.resourceName) {
            s->Stop();
            s->SetClip(nullptr);
            return true;
        }
    }
    return false;
}

void SoundManager::SetBGMVolume(float v) {
    mBGMVolume = v;
    // Each channel keeps its own balance: a request of 0.8 goes from 0.4 to 0.2 when v drops from
    // 0.5 to 0.25.
    for (size_t ch = 0; ch < mBGMSources.size(); ++ch)
        if (mBGMSources[ch]) mBGMSources[ch]->SetVolume(v * mBGMRequestVolume[ch]);
}

void SoundManager::Reflect(engine::TypeInfo<SoundManager>& t) {
    t.Field("rootPath", &SoundManager::rootPath);
    t.Field("registryAsset", &SoundManager::registryAsset);
    t.Field("infos", &SoundManager::infos);
    // The one-string wrappers are bound under the public names; they drop the bool result.
    t.Method("PlaySE", &SoundManager::PlaySEByName);
    t.Method("StopSE", &SoundManager::StopSEByName);
}

}  // namespace game

using game::SoundManager;
ENGINE_REGISTER_COMPONENT(SoundManager);
