#include "game/core/game_manager.h"

#include <algorithm>

#include "engine/tween/tween_service.h"
#include "game/actors/ball_param_excel_data.h"
#include "game/sound/sound_manager.h"
#include "game/ui/fade.h"

namespace game {

// ---- lifecycle ----------------------------------------------------------------------------------

void GameManager::Awake() {
    if (!ClaimInstanceOrDestroy()) return;  // a later copy: the first keeps its values
    mClaimed = true;
    world().DontDestroyOnLoad(gameObject());
    Load();
    if (SoundManager* sound = SoundManager::Instance(world())) {
        sound->SetBGMVolume(BGMVolume());
        sound->SetSEVolume(SEVolume());
    }
}

void GameManager::Start() {
    if (!mClaimed) return;
    mIsPause = false;
    world().time().timeScale = 1;
    mIsTutorial = false;
}

void GameManager::Update() {
    if (saveData) saveData->ReportWriteFailures();
}

// A phone may end an app in the background without another word: what was saved is on disk first.
void GameManager::OnApplicationPause(bool) {
    if (!mClaimed) return;
    Save();
    Data().Flush();
}

void GameManager::OnApplicationQuit() {
    if (!mClaimed) return;
    Save();
    Data().Flush();
}

// ---- platform -----------------------------------------------------------------------------------

std::string GameManager::GetDocumentPath(const engine::PlatformInfo& platform) {
    const std::string& dir = platform.dataDirectory;
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + "/";
}

engine::Vector3 GameManager::GetTouchPosition(engine::World& world) {
    const engine::Input& in = world.input();
    if (world.platform().IsMobile()) {
        if (in.touchCount() == 0) return {0, 0, 0};
        engine::Vector2 p = in.GetTouch(0).position;
        return {p.x, p.y, 0};
    }
    engine::Vector2 p = in.mousePosition();
    return {p.x, p.y, 0};
}

SaveLocation GameManager::SaveLocationFor(engine::World& world) {
    const engine::PlatformInfo& pf = world.platform();
    SaveLocation loc;
    loc.documentPath = GetDocumentPath(pf);
    std::string noSlash = loc.documentPath;
    if (!noSlash.empty() && noSlash.back() == '/') noSlash.pop_back();
    // The plug-in's file sits in the app's files folder on Android only, never in the editor.
    loc.hasPushFile = pf.kind == engine::PlatformKind::Android && !pf.isEditor;
    loc.pushDirectory = noSlash;
    loc.persistentDataPath = noSlash;
    const auto& roots = world.assets().Roots();
    loc.appDataPath = roots.empty() ? std::string() : roots.front().string();
    return loc;
}

// ---- saving -------------------------------------------------------------------------------------

SaveData& GameManager::Data() {
    if (!saveData) {
        saveData = std::make_unique<SaveData>(world().log(), SaveLocationFor(world()));
        // Loaded lives are kept within the slots' maximum; the ball slots report a missing record.
        std::array<int32_t, SaveData::BallSlotNum> maxLives{};
        for (int slot = 0; slot < SaveData::BallSlotNum; ++slot) {
            auto data = world().assets().LoadData<BallParamExcelData>(
                BallParamExcelData::PathFor(BallParamType(slot)), /*quiet*/ true);
            maxLives[size_t(slot)] = data && data->_MaxLife >= 0 ? data->_MaxLife : BallParamExcelData{}._MaxLife;
        }
        saveData->SetMaxLives(maxLives);
        // Without a thread to write on, each save stays on disk when it returns, with its result.
        if (SaveWriter* writer = world().Get<SaveWriter>(); writer && writer->Threaded()) saveData->SetWriter(writer);
    }
    return *saveData;
}

int32_t GameManager::StoredVolume(float fraction) {
    if (!(fraction > 0.0f)) return 0;  // NaN too
    if (fraction >= 1.0f) return 100;
    auto stored = int32_t(double(fraction) * 100.0);
    // 0.53f is a hair below 0.53: plain truncation would store 52 and drift at every slider use.
    if (VolumeFraction(stored + 1) <= fraction) ++stored;
    return stored;
}

SaveResult GameManager::Save() {
    if (mIsTutorial) return {};  // nothing the tutorial changes is kept
    SaveResult r = Data().Save();
    if (!r) world().log().Errorf("save failed: {}: {}", r.file, r.error);
    return r;
}

void GameManager::Load() {
    Data().Load();
}
void GameManager::LoadPushData() {
    Data().LoadPushNotice();
}

SaveResult GameManager::SavePushData() {
    SaveResult r = Data().SavePushNotice();
    if (!r) world().log().Errorf("save failed: {}: {}", r.file, r.error);
    return r;
}

// ---- scenes -------------------------------------------------------------------------------------

void GameManager::SetIsPause(bool pause) {
    mIsPause = pause;
    world().time().timeScale = pause ? 0.0f : 1.0f;
    if (pause && saveData) saveData->Flush();  // a paused game is one a player may walk away from
}

void GameManager::LoadNextScene(const std::string& sceneName) {
    mNextSceneName = sceneName;
    CompleteFadeOut();
}

void GameManager::LoadNextSceneFromTitle(const std::string& sceneName) {
    mNextSceneName = sceneName;
    if (Fade* fade = Fade::Instance(world())) {
        fade->FadeOut(0.5f, &gameObject(), "CompleteFadeOut");
    } else {
        CompleteFadeOut();  // without a fader the scene still changes
    }
}

void GameManager::CompleteFadeOut() {
    mIsPause = false;
    world().time().timeScale = 1;
    engine::TweenService::Of(world()).StopAll();  // nothing of this scene animates into the next
    if (saveData) saveData->Flush();  // the scene's saves are on disk before the next one loads
    world().LoadScene(mNextSceneName);
    world().log().Info("LoadNextScene:" + mNextSceneName);
}

// ---- money, stages, missions --------------------------------------------------------------------

void GameManager::AddPlayerMoney(int money) {
    PlayerData& p = Data().playerData;
    // In 64 bits so a large gain cannot wrap before the cap.
    p.money = int32_t(std::min<int64_t>(int64_t(p.money) + money, MaxMoney));
    if (money > 0) p.coinGetCount = int32_t(std::min<int64_t>(int64_t(p.coinGetCount) + money, MaxMoney));
}

StageClearInfo* GameManager::StageInfo(ClassType classType, int stageNo, const char* operation) {
    SaveData::StageArray* arr = Data().ClassInfo(classType);
    if (!arr) return nullptr;
    if (stageNo < 0 || stageNo >= SaveData::StageDataNum) {
        world().log().Errorf("{}: stage number {} of class {} is outside 0-{}", operation, stageNo,
                             ClassTypeName(classType), SaveData::StageDataNum - 1);
        return nullptr;
    }
    return &(*arr)[size_t(stageNo)];
}

bool GameManager::IsUnlockStage(ClassType classType, int stageNo) {
    StageClearInfo* s = StageInfo(classType, stageNo, "IsUnlockStage");
    return s && s->isUnlock;
}

void GameManager::UnlockStage(ClassType classType, int stageNo) {
    if (StageClearInfo* s = StageInfo(classType, stageNo, "UnlockStage")) s->isUnlock = true;
}

int GameManager::GetClearRank(ClassType classType, int stageNo) {
    StageClearInfo* s = StageInfo(classType, stageNo, "GetClearRank");
    return s ? s->clearRank : 0;
}

void GameManager::SetClearRank(ClassType classType, int stageNo, int clearRank) {
    if (StageClearInfo* s = StageInfo(classType, stageNo, "SetClearRank")) s->clearRank = clearRank;
}

int GameManager::GetClearCourseNum(ClassType classType) {
    if (!IsPlayableClass(classType)) return 0;
    int n = std::clamp(mCourseNum[size_t(classType)], 0, SaveData::StageDataNum);
    int count = 0;
    for (int s = 0; s < n; ++s)
        if (GetClearRank(classType, s) > 0) ++count;
    return count;
}

int GameManager::GetPerfectCourseNum(ClassType classType) {
    if (!IsPlayableClass(classType)) return 0;
    int n = std::clamp(mCourseNum[size_t(classType)], 0, SaveData::StageDataNum);
    int count = 0;
    for (int s = 0; s < n; ++s)
        if (GetClearRank(classType, s) > 2) ++count;
    return count;
}

int GameManager::GetMissionNo() {
    world().log().Info(ClassTypeName(mClassType));
    return GetMissionNo(mClassType, mStageNo);
}

int GameManager::GetMissionNo(ClassType classType, int stageNo) {
    if (!IsPlayableClass(classType)) return 0;
    return 100 * (int(classType) + 1) + stageNo;
}

void GameManager::Reflect(engine::TypeInfo<GameManager>& t) {
    t.Method("CompleteFadeOut", &GameManager::CompleteFadeOut);
    t.Method("Save", &GameManager::Save);
    t.Method("Load", &GameManager::Load);
}

}  // namespace game

using game::GameManager;
ENGINE_REGISTER_COMPONENT(GameManager);
