// The skin screen and the pet screen, opened from the menu's SKINS and SHOP.
//
// Each screen, top to bottom: the coin bar of the canvas stays in view above
// it; a way back and the title; the preview of the skin or pet chosen or looked
// at; a grid of cards, four across, big enough for a thumb. A card's picture
// (its face coloured by rarity) is a button that previews it; under the
// picture, a locked card shows its coin price and its video count side by
// side, an owned one USE, the one in use REMOVE under an IN USE tag. The 32
// skins take three pages of twelve; the pets fit on one.
#include <string>
#include <vector>

#include "base/pref_keys.h"
#include "content/game_scene_parts.h"
#include "content/pet_templates.h"
#include "content/shop_catalog.h"
#include "economy/character_info.h"
#include "economy/main_menu_on_enable.h"
#include "economy/pet_chill_preview_control.h"
#include "economy/pet_ui.h"
#include "economy/show_inter_after_3_time.h"
#include "economy/skins_child_control.h"

namespace bf {

namespace {

constexpr int kColumns = 4;
constexpr int kRowsPerPage = 3;
constexpr int kCardsPerPage = kColumns * kRowsPerPage;
constexpr Vec2 kCardSize{250, 320};
constexpr float kColumnStep = 262, kRowStep = 332;
constexpr float kGridTop = -660;  // from the screen's top
// Below the canvas's top strip (pause and coins), which stays in view.
constexpr float kScreenHeight = 1760;

// What a card's buttons call, on the card's own component or the screen's preview.
struct CardWiring {
  const char* cardClass;      // CharacterInfo or PetUI
  const char* previewClass;   // SkinsChildControl or PetChillPreviewControl
  bool selectOnCard;          // select and deselect call the card (pets) or the preview (skins)
  const char* use;            // Use(n) or UsePet(n)
  const char* remove;         // Remove() or RemovePet()
  const char* cardPicture;    // "RewardSkins" or "PetSkins", followed by the number
};

struct CardParts {
  GameObject* card = nullptr;
  Ref<Text> adsCountText, CoinCountText;
  ObjectRef ButtonBuy, ButtonWatchAds, Use, Remove;
};

// A skin card's CharacterInfo or a pet card's PetUI, handed the parts both kinds share.
template <class Info>
void wireCard(Info& info, const CardParts& parts, GameObject& preview) {
  info.adsCountText = parts.adsCountText;
  info.CoinCountText = parts.CoinCountText;
  info.ButtonBuy = parts.ButtonBuy;
  info.ButtonWatchAds = parts.ButtonWatchAds;
  info.Use = parts.Use;
  info.Remove = parts.Remove;
  info.CharParent = preview;
}

Vec2 cardPlace(int slot) {
  const int column = slot % kColumns, row = slot / kColumns;
  return {(static_cast<float>(column) - (kColumns - 1) * 0.5f) * kColumnStep,
          kGridTop - static_cast<float>(row) * kRowStep};
}

// A small button of a locked card: its icon above its figure.
Button& purchaseButton(UiBuilder& ui, const char* name, GameObject& card, float x, const char* face,
                       const char* icon, Vec2 iconSize, const char* labelName, const std::string& label,
                       Ref<Text>& labelRef) {
  Button& b = ui.button(name, card, "", kCenter, {x, -92}, {116, 124});
  UiBuilder::face(b, face);
  ui.image(std::string(name) + "Icon", b.gameObject(), picture(icon, iconSize), kTop, {0, -12}, iconSize);
  labelRef = ui.text(labelName, b.gameObject(), label, kBottom, {0, 14}, {112, 48}, 36);
  return b;
}

CardParts card(SceneBuild& s, GameObject& page, GameObject& preview, const CardWiring& w, const std::string& name,
               int number, int slot, const ShopOffer& offer) {
  UiBuilder& ui = s.ui;
  CardParts parts;
  Button& face = ui.button(name, page, "", kTop, cardPlace(slot), kCardSize);
  UiBuilder::face(face, "shopCard" + std::to_string(static_cast<int>(offer.rarity)));
  face.add(ButtonAction::call(preview, w.previewClass, "LookSkinButton", number));
  GameObject& c = face.gameObject();
  parts.card = &c;
  ui.image(name + "Picture", c, picture(w.cardPicture + std::to_string(number), {176, 176}), kCenter, {0, 60},
           {176, 176});

  Button& buy = purchaseButton(ui, "ButtonBuy", c, -61, "button", "coin", {44, 44}, "CoinCountText",
                               std::to_string(offer.price), parts.CoinCountText);
  buy.add(ButtonAction::call(c, w.cardClass, "Buy"));
  parts.ButtonBuy = buy.gameObject();
  Button& ads = purchaseButton(ui, "ButtonWatchAds", c, 61, "buttonPurple", "videoBadge", {54, 40},
                               "adsCountText", "0/" + std::to_string(offer.videos), parts.adsCountText);
  ads.add(ButtonAction::call(c, w.cardClass, "AdsBuy"));
  parts.ButtonWatchAds = ads.gameObject();

  // The card's set-up shows the one of these that fits.
  Button& use = ui.button("Use", c, "USE", kCenter, {0, -92}, {226, 124}, false);
  UiBuilder::face(use, "buttonGreen");
  GameObject& selectTarget = w.selectOnCard ? c : preview;
  const char* selectClass = w.selectOnCard ? w.cardClass : w.previewClass;
  use.add(ButtonAction::call(selectTarget, selectClass, w.use, number));
  parts.Use = use.gameObject();
  Button& remove = ui.button("Remove", c, "REMOVE", kCenter, {0, -92}, {226, 124}, false);
  UiBuilder::face(remove, "buttonDark");
  if (Text* t = UiBuilder::labelOf(remove)) t->fontSize = 38;
  remove.add(ButtonAction::call(selectTarget, selectClass, w.remove));
  // Over the picture's top, shown and hidden with the button.
  Image& tag = ui.image("InUseTag", remove.gameObject(), picture("inUseTag", {200, 46}), kCenter, {0, 224},
                        {200, 46});
  ui.text("InUseText", tag.gameObject(), "IN USE", kCenter, {0, 0}, {190, 44}, 32);
  parts.Remove = remove.gameObject();
  return parts;
}

// The screen's frame: the background that takes stray presses, the way back
// to the menu, the title and the preview's frame (the object the cards know
// as CharParent).
struct Screen {
  GameObject* root = nullptr;
  GameObject* preview = nullptr;
};

Screen screen(SceneBuild& s, const std::string& name, const std::string& title) {
  UiBuilder& ui = s.ui;
  Screen out;
  GameObject& root = ui.root(name, &s.canvas, false);
  out.root = &root;
  Image& background =
      ui.image(name + "Background", root, picture("shopBackground", {kReferenceWidth, kScreenHeight}), kBottom,
               {0, 0}, {kReferenceWidth, kScreenHeight});
  background.gameObject().addComponent<Button>().interactable = false;
  Button& back = ui.button("Close" + name, root, "BACK", kTopLeft, {36, -176}, {220, 110});
  UiBuilder::face(back, "buttonDark");
  back.add(ButtonAction::hide(root)).add(ButtonAction::show(*s.menu));
  ui.text(name + "Title", root, title, kTop, {0, -180}, {500, 100}, 76);
  GameObject& frame = ui.image("CharParent", root, picture("card", {360, 330}), kTop, {0, -300}, {360, 330})
                          .gameObject();
  out.preview = &frame;
  return out;
}

// The menu button that opens the screen in the menu's place.
void opens(SceneBuild& s, const ObjectRef& menuButton, GameObject& screenRoot) {
  GameObject* b = menuButton.get();
  Button* button = b ? b->getComponent<Button>() : nullptr;
  if (!button) return;
  button->add(ButtonAction::hide(*s.menu)).add(ButtonAction::show(screenRoot));
}

void buildSkinScreen(SceneBuild& s) {
  UiBuilder& ui = s.ui;
  const Screen sc = screen(s, "SkinShop", "SKINS");
  sc.root->addComponent<ShowInterAfter3TimeInOutSkin>();
  SkinsChildControl& preview = sc.preview->addComponent<SkinsChildControl>();
  for (int n = 0; n < keys::kCharacterCount; ++n)
    preview.previews.push_back(ui.image("SkinPreview" + std::to_string(n), *sc.preview,
                                        picture("RewardSkins" + std::to_string(n), {280, 280}), kCenter, {0, 0},
                                        {280, 280}, false)
                                   .gameObject());

  const CardWiring wiring{CharacterInfo::kClassName, SkinsChildControl::kClassName, false, "Use", "Remove",
                          "RewardSkins"};
  const int pages = (keys::kCharacterCount + kCardsPerPage - 1) / kCardsPerPage;
  std::vector<GameObject*> pageRoots;
  for (int p = 0; p < pages; ++p)
    pageRoots.push_back(&ui.root("SkinPage" + std::to_string(p + 1), sc.root, p == 0));
  for (int n = 0; n < keys::kCharacterCount; ++n) {
    const ShopOffer offer = skinOffer(n);
    CardParts parts = card(s, *pageRoots[static_cast<std::size_t>(n / kCardsPerPage)], *sc.preview, wiring,
                           "SkinCard" + std::to_string(n), n, n % kCardsPerPage, offer);
    CharacterInfo& info = parts.card->addComponent<CharacterInfo>();
    info.characterNumber = n;
    info.characterPrice = offer.price;
    info.characterVideosAdsTotal = offer.videos;
    wireCard(info, parts, *sc.preview);
  }
  // The pager under the grid: the page's place among them, and the ways to the next and back.
  for (int p = 0; p < pages; ++p) {
    GameObject& page = *pageRoots[static_cast<std::size_t>(p)];
    const std::string n = std::to_string(p + 1);
    ui.text("SkinPageNumber" + n, page, n + "/" + std::to_string(pages), kBottom, {0, 150}, {220, 110}, 52);
    if (p > 0) {
      Button& prev = ui.button("SkinPageBack" + n, page, "<", kBottom, {-300, 150}, {200, 110});
      UiBuilder::face(prev, "buttonBlue");
      prev.add(ButtonAction::hide(page)).add(ButtonAction::show(*pageRoots[static_cast<std::size_t>(p - 1)]));
    }
    if (p + 1 < pages) {
      Button& next = ui.button("SkinPageNext" + n, page, ">", kBottom, {300, 150}, {200, 110});
      UiBuilder::face(next, "buttonBlue");
      next.add(ButtonAction::hide(page)).add(ButtonAction::show(*pageRoots[static_cast<std::size_t>(p + 1)]));
    }
  }
  opens(s, s.gm.SkinButton, *sc.root);
}

void buildPetScreen(SceneBuild& s) {
  UiBuilder& ui = s.ui;
  const Screen sc = screen(s, "PetShop", "PETS");
  sc.root->addComponent<ShowInterAfter3TimeInOutShop>();
  PetChillPreviewControl& preview = sc.preview->addComponent<PetChillPreviewControl>();
  for (int k = 0; k < kPetCount; ++k)
    preview.previews.push_back(ui.image("PetPreview" + std::to_string(k), *sc.preview,
                                        picture("PetSkins" + std::to_string(k), {280, 280}), kCenter, {0, 0},
                                        {280, 280}, false)
                                   .gameObject());
  GameObject& page = ui.root("PetPage", sc.root);
  const CardWiring wiring{PetUI::kClassName, PetChillPreviewControl::kClassName, true, "UsePet", "RemovePet",
                          "PetSkins"};
  for (int k = 0; k < kPetCount; ++k) {
    const ShopOffer offer = petOffer(k);
    CardParts parts = card(s, page, *sc.preview, wiring, "PetCard" + std::to_string(k), k, k, offer);
    PetUI& info = parts.card->addComponent<PetUI>();
    info.petNumber = k;
    info.petPrice = offer.price;
    info.petVideosAdsTotal = offer.videos;
    wireCard(info, parts, *sc.preview);
  }
  opens(s, s.gm.ShopButton, *sc.root);
}

}  // namespace

void buildShopScreens(SceneBuild& s) {
  // The character catches up with the skin screen's choice when the menu is back.
  s.menu->addComponent<MainMenuOnEnable>();
  buildSkinScreen(s);
  buildPetScreen(s);
}

}  // namespace bf
