#pragma once
// The controller of one level. Actors reach it as the level's rules
// (base/level_rules.h), services as the level number's source; the scene's
// buttons and scripts through the class-wide `instance`. Its operations are
// split by topic across game_manager_*.cpp.
#include <string>
#include <vector>

#include "base/current_level.h"
#include "base/level_rules.h"
#include "economy/coin_purse.h"
#include "economy/level_rewards.h"
#include "economy/shop_keeper.h"
#include "economy/wheel_prizes.h"
#include "platform/camera.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/material.h"
#include "platform/picture.h"
#include "platform/ui_image.h"
#include "platform/ui_mask.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace bf {

class PlayerMovement;

class GameManager final : public Component, public LevelNumberSource, public LevelRules, public LevelRewards,
                          public ShopKeeper, public WheelPrizes {
 public:
  static constexpr const char* kClassName = "GameManager";
  static void reflect(ClassBuilder<GameManager>& b);
  static void reflectShop(ClassBuilder<GameManager>& b);
  static void reflectWheel(ClassBuilder<GameManager>& b);
  static void reflectBoosters(ClassBuilder<GameManager>& b);

  struct Shared {
    Ref<GameManager> instance;  // reads as none once its scene is unloaded
    // The Delete and Insert keys: a desktop build's developer mode only.
    bool developerKeys = false;
    std::string storeId = "com.tarnwick.brawlfield";
  };
  // The controller of the loaded scene, or nullptr.
  static GameManager* instanceIn(World& w) { return w.shared<GameManager>().instance.get(); }

  // ---- the record, in declaration order ----
  ObjectRef Booster1, Booster2, Booster3;
  std::vector<ObjectRef> respawns;
  std::vector<ObjectRef> targets;
  std::vector<ObjectRef> temp;
  const Template* VongBaoVe = nullptr;
  const Template* VongBaoVe1 = nullptr;
  ObjectRef petFollowerObject;
  bool isGameEnd = false;
  bool isGamePause = false;
  bool isGameWin = false;
  Ref<VirtualCamera> cinemachineVirtualCamera;
  Ref<CameraNoise> cinemachineBasicMultiChannelPerlin;
  float shakeTimer = 0;
  ObjectRef PlayerObject;
  std::vector<const Template*> SwordCharacter, AssasinCharacter, HunterCharacter, TrapperCharacter,
      CaptainCharacter, GunCharacter;
  int playerIndex = 0;
  ObjectRef PlayerInitiate;
  int PetIndex = 0;
  int weaponIndex = 0;
  Ref<Text> RoleText;
  Ref<Image> WeI;
  Ref<Image> ChooseRoleBGImageJustForChangeColor;
  int w1 = 0, w2 = 0, w3 = 0;
  int r1 = 0, r2 = 0, r3 = 0;
  Ref<Text> SRoleText1, SRoleText2, SRoleText3;
  Ref<Image> SImage1, SImage2, SImage3;
  std::vector<Picture> weaponSword, weaponAssasin, weaponHunter, weaponGunner, weaponCaptain, weaponTrapper;
  Picture RainboowSprite;
  const Template* RainbowChar = nullptr;
  Picture BunzoSprite;
  const Template* BunzoChar = nullptr;
  Picture HuggySprite;
  const Template* HuggyChar = nullptr;
  Picture MommySprite;
  const Template* MommyChar = nullptr;
  int level = 0;
  int levelNext = 0;
  int totalEnemy = 0;
  int enemy = 0;
  int coinCount = 0;
  std::vector<float> Speed, Size, AtkSpeed;
  ObjectRef GameOverUI, GameWinUI, GamePlayUI;
  Ref<Text> numberPlayerLeft;
  ObjectRef Cinemachinecam0, Cinemachinecam00;
  Ref<Text> coinText;
  Ref<Text> levelText;
  Ref<Text> priceTextSpeed, SpeedLV, SpeedLV2;
  ObjectRef SpeedMax, SpeedAdsBtn;
  Ref<Text> priceTextSize, SizeLV, SizeLV2;
  ObjectRef SizeMax, SizeAdsBtn;
  Ref<Text> priceTextAtkSpeed, AtkSpeedLV, AtkSpeedLV2;
  ObjectRef AtkSpeedMax, AtkSpeedAdsBtn;
  ObjectRef succes1, succes2, succes3;
  int speedLevel = 0, sizeLevel = 0, atkSpeedLevel = 0;
  std::vector<int> priceCountSpeed, priceCountSize, priceCountAtk;
  ObjectRef Good, Great, Perfect, DoubleKill, Multikill;
  int killAtATime = 0;
  Ref<Image> Revive;
  float ReviveTimeCount = 0;
  std::string somemp1, somemp2, somemp3;
  bool isRevived = false;
  Ref<Image> fillBar;
  Ref<Text> fillText;
  int latestFillBarPercent = 0;
  float waitTime = 1;
  ObjectRef RewardPanel;
  int RewardPerLevel = 100;
  std::vector<Picture> RewardSkins;
  Ref<Image> RewardSkinsImageIndex, BigRewardSkinsImageIndex;
  int RewardSkinsIndex = 0, tempLRSI = 0;
  Ref<Image> SpinSkinsImageIndex, SpinSkinsImageIndex2;
  int SpinSkinsIndex = 0, SpinSkinsIndex2 = 0;
  int RateStars = 0;
  bool doTempUpdate = false;
  Ref<Text> countDownTimeBoost1, countDownTimeBoost2;
  ObjectRef Hand;
  Material tranMat, playerMat;
  ObjectRef CoinPanel, CloseCoinPanelBtn;
  Ref<Text> CoinPanelText;
  std::vector<Picture> PetSkins;
  int PetSkinsSpinIndex = 0, SSkinsIndex1 = 0, SSkinsIndex2 = 0;
  ObjectRef OtherRewardPanel;
  Ref<Image> OtherBigRewardSkinsImageIndex, BigSpinSkinsImageIndex, BigSpinSkinsImageIndex2;
  Ref<Text> T;
  ObjectRef PlayerLeftT, PlayerLeftN;
  int coinreward = 0;
  const Template* BloodForPlayer = nullptr;
  ObjectRef BlockRewardX3Button;
  Ref<RectMask> maskIndicator;
  std::vector<int> CharacterSkinOpened;
  Ref<Text> StartIn3s;
  ObjectRef RateUsPanel;
  int NumberOfStartRate = 0;
  ObjectRef SpinButton, ShopButton, SkinButton;
  bool s2 = false, s4 = false, s6 = false;
  ObjectRef Spins21, Spins22, Spins41, Spins42, Spins61, Spins62;
  ObjectRef ChooseRole, ChooseRole2;
  int totalSpent = 0, totalEarn = 0;
  int CoinPerCoinPick = 10;
  float startTime = 0;
  int vibra = 0;
  Ref<Text> vibraText;
  bool isInBoost1 = false;
  ObjectRef Nothanksbutton;
  bool isPlayerMonster = false;
  Material sky1, sky2, sky3, sky4, sky5;
  Color nau, hong, vang, duong, AsColor, GunColo, HunterColor, CaptainColor;
  ObjectRef StatsPlayer;
  const Template* cointEffectPrefab = nullptr;
  ObjectRef noticeNotEnoughMoney;
  Ref<Image> countEnemyLeftByImage;
  ObjectRef pedSpawn;

  // The role the player's character has now (1 to 9). Not read by any rule of
  // the game: scripts and the bot see the role through it.
  int playerRole = 0;
  // Set when the layout could not be built; shown on screen and logged.
  std::string layoutError;

  // ---- lifecycle ----
  void awake() override;
  int levelInPlay() const override { return level; }
  void start() override;
  void update() override;

  // ---- level set-up and loop ----
  void countCheck();
  Routine ChangeStartCamera();
  void DestroyPlayer();

  // ---- feedback and settings ----
  void ClickHaptic();
  void LightHaptic();
  Routine Haptic();
  void ShakeCamera(float intensity, float time);
  void TimePause();
  void TimeResume();
  void VibraTogger();
  void NumberOfStar(int s);
  void RateUsConfirm();
  void OpenUrl();

  // ---- stat upgrades: the checks the set-up runs ----
  void checkSpeed();
  void checkSize();
  void firstCheckSize();
  void checkAtkSpeed();
  void UpgradeSpeed();
  void UpgradeSize();
  void UpgradeAtkSpeed();
  void AdsUpgradeSpeed();
  void AdsUpgradeSize();
  void AdsUpgradeAtkSpeed();

  // ---- lucky-wheel prize flags ----
  void CheckS2();
  void CheckS4();
  void CheckS6();

  // ---- the lucky wheel's prizes and its bar's skin offers ----
  void RewardPlayerSpin(int indexGiftRandom) override;
  void playRewardSound() override;
  void playSpinSound() override;
  void getSkinAfterSpin();
  void getSkinAfterSpin2();
  void reloadSkinSpin();
  void reloadSkinSpin2();

  // ---- role assignment and start of play ----
  void SpawnPlayer();
  void TapPLay();
  void DoneSelectRole();
  void S1();
  void S2();
  void S3();
  void GhostIn3s();
  Routine Ghost3s();
  Routine StartingIn3();
  // The player's controller among the children of PlayerInitiate, or nullptr.
  PlayerMovement* playerMovement() const;

  // ---- the level's rules, as actors see them ----
  bool gamePaused() const override { return isGamePause; }
  bool gameWon() const override { return isGameWin; }
  bool playerIsMonster() const override { return isPlayerMonster; }
  bool rivalsSparePlayer() const override { return isInBoost1; }
  int weaponSkin() const override { return weaponIndex; }
  const Template* playerBlood() const override { return BloodForPlayer; }
  const Material& seeThroughMaterial() const override { return tranMat; }
  Material& keptPlayerMaterial() override { return playerMat; }
  int petInUse() const override { return PetIndex; }
  void applyKill(const Kill& kill) override;
  void shakeCamera(float intensity, float seconds) override { ShakeCamera(intensity, seconds); }
  void playerRevived() override { GhostIn3s(); }
  void clickFeedback() override { ClickHaptic(); }
  void flashSpawnAt(Vec3 where) override;
  void coinPickedUp(GameObject& coin) override {
    PickUpCoin();
    CoinEffect(&coin);
  }

  // ---- boosters, each bought with one video ----
  void booster1();  // ghost
  void booster2();  // freeze
  void booster3();  // lightning
  Routine DovraCount();
  Routine showCountDown();
  Routine DovraCount2();
  Routine showCountDown2();

  // ---- kills and level end ----
  void AnEnemyKilled();
  Routine KillTime();
  Routine CheckIfMoreThan2();
  void DoRandomImage();
  void GameWin();
  Routine GameWinSceen();
  void GameOver();
  Routine GameOverSceen();
  void RevivePlayer();
  void Nothanks();
  void RetryLevel();
  void ResetGameScene();
  void RetryLevelDelay(float delay);
  Routine RetryLevelx();
  Routine RetryLevelD(float d);

  // ---- reward bar ----
  Routine doFill();

  // ---- coins: grants, spends and the count-ups that show them ----
  void PickUpCoin();
  void CoinEffect(GameObject* pickedUp);  // the coin that was touched
  void CollectCoin(int numberOfCoin);
  void collectCoin();
  void CoinRewardSpin(int coins);
  void CoinRewardShopUI(int coins);
  void CoinRewardFX(int coins);
  void CoinRewardClaim();
  Routine CountEarnedCoinsS(int amount);
  Routine CountEarnedCoinsShopUI(int amount);
  Routine CountEarnedCoins(int amount);
  Routine CountEarnedCoinsClaim(int amount);
  // What the player owns: what "coin" stores, whatever the screen shows now.
  int ownedCoins() const { return purse_.owned(); }
  // Pays a price from what is owned: false, and nothing changes, when it is short.
  bool spendCoins(int price);

  // ---- the multiplier bar's rewards ----
  int baseLevelReward() const override { return RewardPerLevel; }
  void bankLevelReward(int coins) override { CoinRewardFX(coins); }
  void claimLevelReward() override { CoinRewardClaim(); }
  void rewardClickFeedback() override { ClickHaptic(); }

  // ---- the skin offer of the reward bar ----
  void getSkinAfter100Percent();
  void reloadSkinReward();
  // Draws the next character to offer after `previous`, by the shared rule.
  int drawSkinOffer(int previous);

  // ---- the character and pet shop ----
  void showNoticeDontHaveMoney();
  bool payForItem(int price) override;
  void showNotEnoughMoney() override { showNoticeDontHaveMoney(); }
  int characterInPlay() const override { return playerIndex; }
  void wearCharacter(int n) override;
  void respawnCharacter(int n) override;
  void refreshUpgrades() override;
  int petChoice() const override { return PetIndex; }
  void choosePet(int choice) override;

 private:
  void requestBooster(void (GameManager::*apply)());
  void applyGhost();
  void applyFreeze();
  void applyLightning();
  bool isInstance_ = false;
  bool noticeShowing_ = false;  // the not-enough-money notice's run
  CoinPurse purse_;
  bool claimStarted_ = false;    // the level reward's claim runs once
  bool skinTakenNow_ = false;    // the offered skin's video paid, its re-draw pending
  int fillRun_ = 0;              // the reward bar's fill animation now running
  // A grant shown at once; a count-up's own bookkeeping.
  void grantNow(int amount);
  void storeCoins(int owned);
  void countUpStep(int& remaining, int step);
  void countUpEnded();
  bool refuseNegative(const char* operation, int amount);
  void parseRoleColors();
  // The field holding a role's colour, by the name the role table gives it.
  static Color GameManager::* roleColorField(std::string_view field);
  Color roleColor(int role) const;
  void refreshStat(int& levelField, std::string_view key, const std::vector<int>& prices, Text* lv, Text* lv2,
                   Text* price, GameObject* maxBadge, GameObject* adsButton);
  void showLayoutError(const std::string& message);
  // The level's set-up, step by step, in the order start() runs them.
  void readVibration();
  void readLifetimeSums();
  void readPrizeIndices();
  void showPrizePictures();
  void readRewardBar();
  void readLevelNumbers();
  void showUnlockedButtons();
  bool buildLayout();
  void readCharacterChoice();
  void resetRevive();
  void readCoins();
  void applyStats();
  void hideScreens();
  void holdTheLevel(bool layoutOk);
  void showStartCamera();
  void listOpenedSkins();
  enum class Stat { Speed, Size, AtkSpeed };
  void upgradeWithCoins(Stat stat);
  void upgradeWithVideo(Stat stat);
  void applyVideoUpgrade(Stat stat);
  void runRefreshes(Stat first);
  // One level up of a stat: stored, the stat written, its success effect replayed.
  void raiseStat(Stat stat);
  int statLevel(Stat stat) const;
  bool atTopLevel(Stat stat) const;
  void createCharacter(int role);
  void showOffer(int offer);
  void takeOffer(int offer);
};

}  // namespace bf
