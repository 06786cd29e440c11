/*
 * Builds the options window in code and answers its controls. CreateOptionsPanel makes the
 * widgets, stores them in the panel and then calls Created, which connects the buttons and
 * subscribes to social and language events; Start later fills the language list. A press goes to
 * the manager concerned, and the switches and sign-in rows are redrawn from what the managers
 * report. OnDestroy takes back the listeners and subscriptions.
 */
#include "menus/lobby/options_panel.h"

#include <memory>

#include "backend/help_shift_helper.h"
#include "backend/reset_account.h"
#include "framework/core/application_controller.h"
#include "framework/services/language_manager.h"
#include "framework/services/music_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "menus/menu_widgets.h"
#include "menus/redeem_panel.h"
#include "online/friends_manager.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

using MirellFramework::LanguageManager;
using MirellFramework::MusicManager;
using MirellFramework::SoundManager;

namespace {

void ButtonSound() { SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// An empty reference is passed over, so the callers need no test of their own.
void Show(const engine::Ref<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// The panel's subscriber of the social network's first name.
struct FacebookNameListener {
  // Identifies the panel that added this listener, so OnDestroy can pick its own out of the shared
  // list. Being weak, it does not keep the mark alive.
  std::weak_ptr<bool> mark;
  engine::Ref<OptionsPanel> panel;
  void operator()(const std::string& name) const {
    if (OptionsPanel* p = panel.Get()) p->OnFacebookName(name);
  }
};

}  // namespace

// Needs the panel's references to be filled: connect skips an empty one, and a button stored later
// would get no listener.
void OptionsPanel::Created() {
  auto connect = [this](const engine::Ref<engine::Button>& button, void (OptionsPanel::*operation)()) {
    if (engine::Button* b = button.Get()) {
      engine::Ref<OptionsPanel> self(this);
      // The listener holds a reference instead of the bare pointer, so a click after the panel's
      // end does nothing.
      b->onClick.AddListener([self, operation] {
        if (OptionsPanel* p = self.Get()) (p->*operation)();
      });
    }
  };
  connect(_buttonMusic, &OptionsPanel::onToggleMusicChecked);
  connect(_buttonSound, &OptionsPanel::onToggleSoundChecked);
  connect(_close, &OptionsPanel::onClose);
  connect(_helpButton, &OptionsPanel::onHelp);
  connect(_faqButton, &OptionsPanel::onFAQ);
  connect(_parentsGuide, &OptionsPanel::onParentsGuide);
  connect(_creditsButton, &OptionsPanel::onCredits);
  connect(_privacyButton, &OptionsPanel::onPrivacy);
  connect(_termsButton, &OptionsPanel::onTerms);
  connect(_redeemButton, &OptionsPanel::OnRedeemButtonClicked);
  connect(_connectFacebook, &OptionsPanel::onLinkFacebookConnect);
  connect(_disconnectFacebook, &OptionsPanel::LogOutFacebook);
  connect(_connectGameCenter, &OptionsPanel::OnButtonSignup);
  connect(_disconnectGameCenter, &OptionsPanel::OnButtonSignOut);
  // This list belongs to the social object and can outlive the panel, which is why OnDestroy has
  // to clear the entry.
  if (JekSocial* social = JekSocial::Instance())
    social->OnFacebookName.push_back(FacebookNameListener{listenerMark_, engine::Ref<OptionsPanel>(this)});
  // Both states of the platform row show the same picture, the one the builder stored.
  for (const auto* image : {&_connectGameCenterImage, &_disconnectGameCenterImage})
    if (engine::Image* i = image->Get()) i->sprite = _connectGameCenterAndroidSprite;
  subscriptions_.Subscribe<OnSocialEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnLanguageChanged>(this);
  ShowMusicAndSound();
}

// The list is filled before it gets its listener, and FillLanguages sets the value silently, so
// the first filling does not count as a choice by the player.
void OptionsPanel::Start() {
  Panel::Start();
  FillLanguages();
  if (engine::Dropdown* list = _languageDropDownList.Get()) {
    engine::Ref<OptionsPanel> self(this);
    list->onValueChanged.AddListener([self](int index) {
      if (OptionsPanel* p = self.Get()) p->OnLanguageSelected(index);
    });
  }
}

// A listener in the social list is recognised first by its type and then by its mark; that of
// another options panel fails the second test and stays.
void OptionsPanel::OnDestroy() {
  subscriptions_.Clear();
  // Emptied in place: other subscribers keep their places in the list.
  if (JekSocial* social = JekSocial::Instance())
    for (auto& f : social->OnFacebookName)
      if (const auto* listener = f.target<FacebookNameListener>(); listener && listener->mark.lock() == listenerMark_) f = nullptr;
  // Takes in buttons that Created did not connect too, such as _resetAccount, so listeners added
  // elsewhere go as well.
  for (const auto* button : {&_connectGameCenter, &_disconnectGameCenter, &_buttonMusic, &_buttonSound, &_close, &_helpButton,
                             &_faqButton, &_creditsButton, &_privacyButton, &_termsButton, &_connectFacebook,
                             &_disconnectFacebook, &_resetAccount, &_redeemButton, &_parentsGuide})
    if (engine::Button* b = button->Get()) b->onClick.RemoveAllListeners();
  Panel::OnDestroy();
}

// The order of the entries must match the numbers of Languages, because OnLanguageSelected casts
// the list index straight to that type. Without a given selection the current language is marked,
// or English when there is no manager.
void OptionsPanel::FillLanguages(std::optional<int> selected) {
  engine::Dropdown* list = _languageDropDownList.Get();
  if (!list) return;
  // The list is filled again at each choice; without this the entries would pile up.
  list->ClearOptions();
  list->AddOptions({LanguageManager::Text(std::string("language_txt_") + LanguageName(Languages::en)),
                    LanguageManager::Text(std::string("language_txt_") + LanguageName(Languages::fr))});
  const LanguageManager* languages = LanguageManager::instance();
  if (!selected) selected = static_cast<int>(languages ? languages->currentLanguage() : Languages::en);
  // A notifying set would call OnLanguageSelected, which comes back here.
  list->SetValueWithoutNotify(*selected);
  list->RefreshShownValue();
}

void OptionsPanel::OnLanguageSelected(int index) {
  // The list keeps the chosen entry.
  FillLanguages(index);
  if (LanguageManager* languages = LanguageManager::instance()) languages->ChangeLanguage(static_cast<Languages>(index));
  ButtonSound();
  JekSocial* social = JekSocial::Instance();
  // The flag is true exactly when there is no network connection, so the row shows the state as it
  // is.
  SetSocial(!(social && social->IsFaceBookConnected()));
  // The new language's platform text is shown whole, as after any language change.
  RefreshPlatform(false);
}

// Each pair is drawn from the manager's state and its opposite, so one picture of the two is shown
// whatever was shown before.
void OptionsPanel::ShowMusicAndSound() {
  Show(_musicOnVisual, MusicManager::isMusicOn());
  Show(_musicOffVisual, !MusicManager::isMusicOn());
  Show(_soundOnVisual, SoundManager::isSoundOn());
  Show(_soundOffVisual, !SoundManager::isSoundOn());
}

// The name is written only while connected, since its text sits on the disconnect button. The cut
// flag goes on to ConnectedNameText: SetSocial passes true, the language handlers false.
void OptionsPanel::RefreshPlatform(bool cut) {
  JekSocial* social = JekSocial::Instance();
  if (social && social->IsConnected()) {
    Show(_connectGameCenter, false);
    Show(_disconnectGameCenter, true);
    if (engine::Text* t = _connectGameCenterText.Get()) t->text = ConnectedNameText(social->Name(), cut);
  } else {
    Show(_connectGameCenter, true);
    Show(_disconnectGameCenter, false);
  }
}

// LogoutFacebook overrules the reported connection: on a logout event the connect button appears
// even if IsFaceBookConnected still answers true. The platform row is not affected by the flag.
void OptionsPanel::SetSocial(bool LogoutFacebook) {
  JekSocial* social = JekSocial::Instance();
  const bool platform = social && social->IsConnected();
  const bool network = social && social->IsFaceBookConnected();
  engine::LogInfo(std::string("Social:") + TrueFalse(platform) + ":" + TrueFalse(network));
  RefreshPlatform(true);
  // network can be true only with a social object, so the pointer needs no further test here.
  if (network && !LogoutFacebook) {
    Show(_connectFacebook, false);
    Show(_disconnectFacebook, true);
    // With no name yet the text is left alone; the listener fills it when the name arrives.
    if (!social->FacebookName.empty()) OnFacebookName(social->FacebookName);
  } else {
    Show(_connectFacebook, true);
    Show(_disconnectFacebook, false);
  }
}

void OptionsPanel::OnFacebookName(const std::string& name) {
  if (engine::Text* t = _facebookName.Get()) t->text = ConnectedNameText(name, true);
}

// Only the logout event forces the connect button; other events show the connection as reported.
void OptionsPanel::Handle(OnSocialEvent& e) { SetSocial(e.EventType == OnSocialEvent::eventType::LogOutFacebook); }

void OptionsPanel::Handle(MirellFramework::OnLanguageChanged&) { RefreshPlatform(false); }

// The state changes first, so the redraw shows the new one and the button sound is requested under
// the new setting.
void OptionsPanel::onToggleMusicChecked() {
  MusicManager::ToggleMusic();
  ShowMusicAndSound();
  ButtonSound();
}

void OptionsPanel::onToggleSoundChecked() {
  SoundManager::ToggleSound();
  ShowMusicAndSound();
  ButtonSound();
}

void OptionsPanel::onClose() {
  ButtonSound();
  Close();
}

void OptionsPanel::onHelp() {
  ButtonSound();
  HelpShiftHelper::Instance().OpenConversation();
}

void OptionsPanel::onFAQ() {
  ButtonSound();
  HelpShiftHelper::Instance().OpenFAQ();
}

void OptionsPanel::onParentsGuide() { HelpShiftHelper::Instance().OpenFAQ(4); }

void OptionsPanel::onCredits() {
  ButtonSound();
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  settings->title = LanguageManager::Text("credits_title");
  settings->message = LanguageManager::Text("credits_message");
  settings->overrideActiveModalWindow = true;
  if (ModalWindowManager* windows = ModalWindowManager::Instance()) windows->PushModalWindow(settings, "CreditsModalWindow");
}

// The address is looked up as a text of the language manager, so it can differ from language to
// language.
void OptionsPanel::onPrivacy() {
  ButtonSound();
  engine::Device::Current().OpenURL(LanguageManager::Text("privacy_url"));
}

void OptionsPanel::onTerms() {
  ButtonSound();
  engine::Device::Current().OpenURL(LanguageManager::Text("terms_url"));
}

// Looked up at the press and not stored, as BuildLobby creates the redeem panel after this one. If
// it is not found, the press only makes its sound.
void OptionsPanel::OnRedeemButtonClicked() {
  ButtonSound();
  if (auto* ui = MirellFramework::UI::UIManager::Current())
    if (auto* redeem = ui->GetPanel<RedeemPanel>()) redeem->Open();
}

// Only starts the connection. The buttons stay as they are until an OnSocialEvent or a language
// choice redraws them through SetSocial.
void OptionsPanel::onLinkFacebookConnect() {
  ButtonSound();
  engine::LogInfo("TRY to login into facebook");
  if (JekSocial* social = JekSocial::Instance()) social->FacebookConnect(true);
}

// Swaps the buttons at once, without waiting for an event. The friends are cleared before Init
// runs, so it does not start with those of the ended connection.
void OptionsPanel::LogOutFacebook() {
  engine::LogInfo("Log out from facebook");
  if (JekSocial* social = JekSocial::Instance()) social->FaceBookDisconnect();
  Show(_disconnectFacebook, false);
  Show(_connectFacebook, true);
  if (FriendsManager* friends = FriendsManager::Instance()) {
    friends->Friends().clear();
    friends->Init();
  }
}

// Without a social object the log line ends in an empty state and nothing else happens.
void OptionsPanel::OnButtonSignup() {
  JekSocial* social = JekSocial::Instance();
  engine::LogInfo("try to log into game center:" + (social ? social->ConnectionSate() : std::string()));
  if (social) social->Authenticate();
}

void OptionsPanel::OnButtonSignOut() {
  if (JekSocial* social = JekSocial::Instance()) social->SignOut();
}

// ---------------------------------------------------------------- the screen

namespace {

constexpr engine::Color kCard = engine::Color::FromRGBA8(18, 34, 62);
constexpr engine::Color kButton = engine::Color::FromRGBA8(40, 60, 96);
constexpr engine::Color kAccent = engine::Color::FromRGBA8(255, 200, 60);
constexpr engine::Color kLabel = engine::Color::FromRGBA8(156, 201, 232);

// The text is created empty and gets its words from Translate by key. It is returned so that the
// caller can set its colour.
engine::Text* Translated(engine::GameObject* parent, const std::string& name, const std::string& key, int size,
                         engine::Vector2 at, engine::Vector2 box, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  auto* text = engine::ui::CreateText(name, parent, "", size, at, box);
  text->alignment = alignment;
  MirellFramework::TextExtensions::Translate(text, key);
  return text;
}

// CreateButton is given an empty caption; its text child is then fetched and tied to the key.
engine::Button* TextButton(engine::GameObject* parent, const std::string& name, const std::string& key, engine::Vector2 at,
                           engine::Vector2 size, engine::Color color = kButton) {
  auto* button = engine::ui::CreateButton(name, parent, "", at, size);
  button->GetComponent<engine::Image>()->color = color;
  auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true);
  label->fontSize = 36;
  MirellFramework::TextExtensions::Translate(label, key);
  return button;
}

engine::Image* Picture(engine::GameObject* parent, const std::string& name, const std::string& sprite, engine::Vector2 at,
                       engine::Vector2 size) {
  auto* image = engine::ui::CreateImage(name, parent, engine::Color::White(), at, size);
  image->SetSprite(sprite);
  image->preserveAspect = true;
  // A picture lies on top of its button and must not catch the press meant for it.
  image->raycastTarget = false;
  return image;
}

// A square button with an on and an off picture; its name below it.
engine::Button* SwitchButton(engine::GameObject* card, const std::string& name, const std::string& sprite,
                             const std::string& key, float x, engine::Ref<engine::GameObject>& on,
                             engine::Ref<engine::GameObject>& off) {
  // Both pictures are made visible at the same spot; ShowMusicAndSound, called from Created, hides
  // one. The sprite names come from one stem: "UI/Options/music" gives musicOn and musicOff.
  auto* back = engine::ui::CreateImage(name, card, kButton, {x, 470}, {190, 190});
  auto* button = back->gameObject()->AddComponent<engine::Button>();
  on = engine::Ref<engine::GameObject>(Picture(back->gameObject(), "On", sprite + "On", {0, 0}, {150, 150})->gameObject());
  off = engine::Ref<engine::GameObject>(Picture(back->gameObject(), "Off", sprite + "Off", {0, 0}, {150, 150})->gameObject());
  Translated(card, name + "Label", key, 34, {x, 340}, {300, 50})->color = kLabel;
  return button;
}

// A sign-in row: its name on the left; on the right the connect button, and in its place once
// signed in the disconnect button with the connected text over "SIGN OUT".
struct SignInRow {
  // Plain pointers for handing over: CreateOptionsPanel turns the ones it needs into references
  // right after SignIn returns.
  engine::Button* connect;
  engine::Image* connectImage;
  engine::Button* disconnect;
  engine::Image* disconnectImage;
  engine::Text* name;
};

// The two buttons share position and size, so showing one and hiding the other looks like a single
// button changing. Showing both would put the disconnect button on top, as it is created later.
SignInRow SignIn(engine::GameObject* card, const std::string& name, const std::string& key, const std::string& sprite, float y) {
  Translated(card, name + "Label", key, 36, {-255, y}, {400, 120}, engine::TextAnchor::MiddleLeft)->color = kLabel;
  SignInRow row{};
  row.connect = TextButton(card, "Connect" + name, "options_btn_connect", {225, y}, {500, 120});
  auto* connectLabel = row.connect->gameObject()->GetComponentInChildren<engine::Text>(true);
  // Makes room for the icon: measured from the centre, the label covers -125 to 235 and the icon
  // -235 to -145, which leaves 20 units between them.
  connectLabel->gameObject()->rectTransform().anchoredPosition = {55, 0};
  connectLabel->gameObject()->rectTransform().sizeDelta = {360, 110};
  row.connectImage = Picture(row.connect->gameObject(), "Icon", sprite, {-190, 0}, {90, 90});
  auto* back = engine::ui::CreateImage("Disconnect" + name, card, kButton, {225, y}, {500, 120});
  row.disconnect = back->gameObject()->AddComponent<engine::Button>();
  row.disconnectImage = Picture(back->gameObject(), "Icon", sprite, {-190, 0}, {90, 90});
  // One line, smaller for a long name.
  row.name = engine::ui::CreateText("Name", back->gameObject(), "", 30, {55, 22}, {360, 50});
  row.name->alignment = engine::TextAnchor::MiddleLeft;
  // The name comes from outside, so markup in it, such as a bold tag, is shown as plain
  // characters.
  row.name->richText = false;
  // The font size may fall from 30 to 18 to keep a long name within the 360 units.
  row.name->resizeTextForBestFit = true;
  row.name->resizeTextMinSize = 18;
  row.name->resizeTextMaxSize = 30;
  auto* signOut = Translated(back->gameObject(), "SignOut", "options_btn_disconnect", 28, {55, -26}, {360, 44},
                             engine::TextAnchor::MiddleLeft);
  signOut->color = kAccent;
  // Signed out is the starting state, until SetSocial or RefreshPlatform says otherwise.
  back->gameObject()->SetActive(false);
  return row;
}

// Fills the ring as the hold-to-delete press goes on.
class HoldRing : public engine::Behaviour {
 public:
  engine::Ref<ResetAccount> control;
  engine::Ref<engine::Image> ring;
  const char* TypeName() const override { return "HoldRing"; }

 protected:
  // Sets the ring each frame from the time since the press began: 2000 ms of a 5 second hold fill
  // 0.4 of it. Without a press the share is 0, so letting go empties the ring at once.
  void Update() override {
    ResetAccount* c = control.Get();
    engine::Image* r = ring.Get();
    if (!c || !r) return;
    float held = 0;
    // The test for a positive hold time also keeps the division below from dividing by zero.
    if (c->buttonHeld && c->secondsToHold > 0) {
      const auto ms = engine::Device::Current().time().UtcNowMilliseconds() - *c->buttonHeld;
      // A press held beyond the full time stays at 1.
      held = std::min(1.0f, static_cast<float>(ms) / (1000.0f * static_cast<float>(c->secondsToHold)));
    }
    r->fillAmount = held;
  }
};

}  // namespace

// The panel is returned closed and fully connected. Positions are given in units from the centre
// of the card, from the title at 780 down to the reset button at -720.
OptionsPanel* CreateOptionsPanel(engine::GameObject* parent) {
  auto* dim = engine::ui::CreateImage("OptionsPanel", parent, engine::Color(0, 0, 0, 0.75f));
  engine::GameObject* root = dim->gameObject();
  root->rectTransform().Stretch();
  // Closed before the component is added, so the window is not seen while it is being built.
  root->SetActive(false);
  auto* panel = root->AddComponent<OptionsPanel>();
  engine::GameObject* card = engine::ui::CreateImage("Card", root, kCard, {0, -20}, {1000, 1720})->gameObject();

  auto* title = Translated(card, "Title", "options_title", 64, {0, 780}, {700, 110});
  title->color = kAccent;
  auto* close = engine::ui::CreateButton("CloseButton", card, "X", {430, 780}, {110, 110});
  close->GetComponent<engine::Image>()->color = kButton;
  panel->_close = engine::Ref<engine::Button>(close);

  Translated(card, "LanguageLabel", "options_txt_language", 38, {-255, 640}, {400, 100}, engine::TextAnchor::MiddleLeft)->color =
      kLabel;
  auto* languageBack = engine::ui::CreateImage("LanguageDropdown", card, kButton, {225, 640}, {500, 100});
  auto* dropdown = languageBack->gameObject()->AddComponent<engine::Dropdown>();
  auto* caption = engine::ui::CreateText("Label", languageBack->gameObject(), "", 38, {-25, 0}, {400, 90});
  // The list opens below.
  auto* arrow = engine::ui::CreateText("Arrow", languageBack->gameObject(), "\u25BC", 30, {205, 0}, {60, 90});
  arrow->color = kLabel;
  // The arrow is only a sign; a press on it has to reach the dropdown behind.
  arrow->raycastTarget = false;
  arrow->alignment = engine::TextAnchor::MiddleCenter;
  caption->alignment = engine::TextAnchor::MiddleCenter;
  dropdown->captionText = engine::Ref<engine::Text>(caption);
  // Same height and font size as the closed field, so the entries line up with the caption.
  dropdown->itemHeight = 100;
  dropdown->itemFontSize = 38;
  panel->_languageDropDownList = engine::Ref<engine::Dropdown>(dropdown);

  // The last two arguments are filled by SwitchButton: they receive the on and off pictures that
  // ShowMusicAndSound switches.
  panel->_buttonMusic = engine::Ref<engine::Button>(
      SwitchButton(card, "MusicButton", "UI/Options/music", "options_txt_music", -200, panel->_musicOnVisual, panel->_musicOffVisual));
  panel->_buttonSound = engine::Ref<engine::Button>(
      SwitchButton(card, "SoundButton", "UI/Options/sound", "options_txt_sound", 200, panel->_soundOnVisual, panel->_soundOffVisual));

  const SignInRow platform = SignIn(card, "GameCenter", "options_txt_platform", "UI/Options/platform", 190);
  panel->_connectGameCenter = engine::Ref<engine::Button>(platform.connect);
  panel->_connectGameCenterImage = engine::Ref<engine::Image>(platform.connectImage);
  panel->_disconnectGameCenter = engine::Ref<engine::Button>(platform.disconnect);
  panel->_disconnectGameCenterImage = engine::Ref<engine::Image>(platform.disconnectImage);
  panel->_connectGameCenterText = engine::Ref<engine::Text>(platform.name);
  // Kept because Created gives this sprite to both platform pictures; it has to be set before that
  // call.
  panel->_connectGameCenterAndroidSprite = platform.connectImage->sprite;
  // The images of this row are not stored, as the panel does not change them later.
  const SignInRow social = SignIn(card, "Facebook", "options_txt_social", "UI/Options/social", 40);
  panel->_connectFacebook = engine::Ref<engine::Button>(social.connect);
  panel->_disconnectFacebook = engine::Ref<engine::Button>(social.disconnect);
  panel->_facebookName = engine::Ref<engine::Text>(social.name);

  // Two columns of 450 at -235 and 235 leave a gap of 20. Rows go down by 140: row 2 lies at -130
  // - 280 = -410.
  auto gridButton = [card](const char* name, const char* key, int column, int row) {
    return engine::Ref<engine::Button>(
        TextButton(card, name, key, {column == 0 ? -235.0f : 235.0f, -130.0f - 140.0f * static_cast<float>(row)}, {450, 110}));
  };
  panel->_creditsButton = gridButton("CreditsButton", "options_btn_credits", 0, 0);
  panel->_faqButton = gridButton("FaqButton", "options_btn_faq", 1, 0);
  panel->_helpButton = gridButton("HelpButton", "options_btn_help", 0, 1);
  panel->_parentsGuide = gridButton("ParentsGuideButton", "options_btn_parents", 1, 1);
  panel->_termsButton = gridButton("TermsButton", "options_btn_terms", 0, 2);
  panel->_privacyButton = gridButton("PrivacyButton", "options_btn_privacy", 1, 2);
  // 920 is two columns of 450 and their gap, so the button ends flush with the grid above.
  auto* redeem = TextButton(card, "RedeemButton", "options_btn_redeem", {0, -550}, {920, 110});
  Picture(redeem->gameObject(), "Icon", "UI/Play/redeem", {-400, 0}, {80, 80});
  panel->_redeemButton = engine::Ref<engine::Button>(redeem);

  auto* reset = TextButton(card, "ResetAccountButton", "options_btn_reset", {0, -720}, {920, 120},
                           engine::Color::FromRGBA8(150, 40, 48));
  auto* resetLabel = reset->gameObject()->GetComponentInChildren<engine::Text>(true);
  // Shifted and narrowed for the ring: the label starts at -330, and the ring ends at -342.
  resetLabel->gameObject()->rectTransform().anchoredPosition = {50, 0};
  resetLabel->gameObject()->rectTransform().sizeDelta = {760, 110};
  resetLabel->fontSize = 32;
  Picture(reset->gameObject(), "RingBack", "UI/Options/holdRingBack", {-390, 0}, {96, 96});
  // Made after RingBack and at the same place, so the filling part is drawn over the empty ring.
  auto* ring = Picture(reset->gameObject(), "HoldRing", "UI/Options/holdRing", {-390, 0}, {96, 96});
  ring->type = engine::ImageType::Filled;
  ring->fillMethod = engine::FillMethod::Radial360;
  ring->fillOrigin = 2;
  ring->fillAmount = 0;
  // The reset button gets no click action in Created. ResetAccount on the same object records the
  // press, and HoldRing reads it from there to draw the progress.
  auto* control = reset->gameObject()->AddComponent<ResetAccount>();
  auto* holdRing = reset->gameObject()->AddComponent<HoldRing>();
  holdRing->control = engine::Ref<ResetAccount>(control);
  holdRing->ring = engine::Ref<engine::Image>(ring);
  panel->_resetAccount = engine::Ref<engine::Button>(reset);

  // Comes last, since it connects only the references stored above.
  panel->Created();
  return panel;
}
