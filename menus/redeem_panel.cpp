/*
 * Turns a typed code into a figure, tickets or both through two GET requests to the redemption
 * service. The first only looks the code up and answers with a number, which is checked against
 * the player's used codes and the catalogue before a confirmation window opens. Confirming sends
 * the second request, marked as validated, and its JSON answer is the grant that gets applied.
 * _validCode, _id and isReedemGloballyUsed carry the attempt from one step to the next, so GetUrl
 * must run first to reset what the previous attempt left.
 */
#include "menus/redeem_panel.h"

#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>

#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "menus/shop_manager.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "platform/net/http_client.h"
#include "platform/ui/ui.h"
#include "progression/achievements/achievements_manager.h"

using MirellFramework::LanguageManager;
using MirellFramework::UI::ModalWindowButton;
using MirellFramework::UI::ModalWindowSettings;
using json = nlohmann::json;

namespace {

// Lookup numbers from here up mark a code that is checked against the player's own list of used
// codes; the real id is the number less this offset.
constexpr uint32_t kMultiUseOffset = 1000000;
constexpr double kRequestSeconds = 10;

std::string Text(const std::string& key) { return LanguageManager::Text(key); }

// Keeps letters, digits and - _ . ~ and writes every other byte as % and two hex digits, so a
// typed & or = stays part of the code: "a&b" becomes "a%26b".
std::string PercentEncoded(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a byte above 127 could otherwise be negative and c >> 4 would index outside
  // kHex.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
        c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// May be empty, so callers test the pointer before use.
UserPtr Owner() { return MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"); }

// A GET to the redemption service with the session ticket in its header; `done` runs on the
// main thread while the panel lives.
void Request(RedeemPanel* panel, const std::string& url, std::function<void(RedeemPanel&, const engine::net::HttpResponse&)> done) {
  engine::net::HttpRequest request;
  request.method = "GET";
  request.url = url;
  request.timeoutSeconds = kRequestSeconds;
  request.headers.emplace_back("X-Authorization", engine::services::BackendClient::Current().SessionTicket());
  engine::Ref<RedeemPanel> self(panel);
  engine::Device::Current().Get<engine::net::HttpClient>().Send(
      std::move(request), [self, done = std::move(done)](const engine::net::HttpResponse& response) {
        if (RedeemPanel* p = self.Get()) done(*p, response);
      });
}

// The client's own error text if there is one, otherwise the status, such as "HTTP 404".
std::string ErrorText(const engine::net::HttpResponse& response) {
  return response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
}

}  // namespace

// Groups exactly 12 characters by four: "ABCDEFGHJKLM" becomes "ABCD-EFGH-JKLM". Any other length
// is returned as typed, so a code entered with its hyphens ends in the same form as one entered
// without.
std::string RedeemPanel::ShownCode(const std::string& input) {
  if (input.size() != 12) return input;
  return input.substr(0, 4) + "-" + input.substr(4, 4) + "-" + input.substr(8, 4);
}

std::string RedeemPanel::SentCode(const std::string& input) {
  std::string out;
  for (char c : input)
    if (c != '-') out += c;
  return out;
}

// The form for logs and events: "ABCD-EFGH-JKLM" becomes "...JKLM".
std::string RedeemPanel::Masked(const std::string& code) {
  const std::string bare = SentCode(code);
  return "..." + (bare.size() > 4 ? bare.substr(bare.size() - 4) : bare);
}

// The configured address must end where the code's value starts, with its query already open,
// since the further parameters are joined with &. Hyphens are removed here, so either form of the
// code may be passed.
std::string RedeemPanel::RequestUrl(const std::string& code, bool validation) {
  std::string url = GameConfiguration::reedemCodeUrl() + PercentEncoded(SentCode(code));
  if (!GameConfiguration::UsedRedeem()) url += "&used=false";
  if (validation) url += "&validated=true";
  return url;
}

// Returns a grant only when the whole answer is usable. FigureId and Tickets must both be present
// as whole numbers in range; a missing one is read as JSON null and fails the type test.
std::optional<RedeemPanel::Grant> RedeemPanel::ReadGrant(const std::string& body) {
  // With exceptions off, malformed text gives a discarded value, which is not an object and is
  // refused by the next line.
  const json answer = json::parse(body, nullptr, false);
  if (!answer.is_object()) return std::nullopt;
  const json& figure = answer.contains("FigureId") ? answer["FigureId"] : json();
  const json& tickets = answer.contains("Tickets") ? answer["Tickets"] : json();
  if (!figure.is_number_unsigned() || figure.get<uint64_t>() > UINT32_MAX || !tickets.is_number_integer() ||
      tickets.get<int64_t>() < 0 || tickets.get<int64_t>() > INT32_MAX)
    return std::nullopt;
  Grant grant;
  grant.figureId = figure.get<uint32_t>();
  grant.tickets = tickets.get<int>();
  // Figure 0 means tickets only, so there must be some: FigureId 0 with Tickets 50 is a grant,
  // FigureId 0 with Tickets 0 is not.
  if (grant.figureId == 0) return grant.tickets > 0 ? std::optional<Grant>(grant) : std::nullopt;
  // A figure comes with its instance, which must be of that figure.
  const json& item = answer.contains("Item") ? answer["Item"] : json();
  // ItemId is text while FigureId is a number, so figure 42 needs an item whose ItemId is "42",
  // along with an instance id that isn't empty.
  if (!item.is_object() || item.value("ItemId", std::string()) != std::to_string(grant.figureId) ||
      !item.contains("ItemInstanceId") || !item["ItemInstanceId"].is_string() ||
      item["ItemInstanceId"].get<std::string>().empty())
    return std::nullopt;
  engine::services::ItemInstance instance;
  instance.ItemId = item["ItemId"].get<std::string>();
  instance.ItemInstanceId = item["ItemInstanceId"].get<std::string>();
  // These three are optional and stay empty when the answer lacks them.
  instance.ItemClass = item.value("ItemClass", std::string());
  instance.CatalogVersion = item.value("CatalogVersion", std::string());
  instance.DisplayName = item.value("DisplayName", std::string());
  grant.item = std::move(instance);
  return grant;
}

void RedeemPanel::Start() {
  // Hidden until OnRedeemCode sees some text.
  if (engine::Button* b = _redeemButton.Get()) {
    b->gameObject()->SetActive(false);
    b->onClick.AddListener([this] { OnRedeemCodeButton(); });
  }
  if (engine::InputField* f = _inputField.Get()) f->onValueChanged.AddListener([this](const std::string& t) { OnRedeemCode(t); });
}

void RedeemPanel::Open() {
  Panel::Open();
  // Set at each opening, so the placeholder follows the current language.
  if (engine::Text* p = _InputFieldPlaceholder.Get()) p->text = Text("redeem_inputField_placeholder");
  // Brings the button and the background in line with whatever the field holds now.
  if (engine::InputField* f = _inputField.Get()) OnRedeemCode(f->text());
}

void RedeemPanel::Close() {
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
  // Clearing without notification doesn't reach OnRedeemCode, so the next two lines reset the
  // button and the colour by hand.
  if (engine::InputField* f = _inputField.Get()) f->SetTextWithoutNotify("");
  if (engine::Button* b = _redeemButton.Get()) b->gameObject()->SetActive(false);
  if (engine::Image* bg = _InputFieldBg.Get()) bg->color = _colorEmptyRedeemCode;
  Panel::Close();
  engine::LogInfo("OnRedeemButtonClicked Close");
  // Ends the pause that handleRedeem starts and saves once. This runs at every close, also when
  // nothing was redeemed.
  if (AchievementsManager* achievements = AchievementsManager::Instance()) {
    achievements->IsSaveOnNetwork = true;
    achievements->SaveOnNetwork();
  }
}

void RedeemPanel::OnRedeemCode(const std::string& text) {
  if (engine::Button* b = _redeemButton.Get()) b->gameObject()->SetActive(!text.empty());
  if (engine::Image* bg = _InputFieldBg.Get()) bg->color = text.empty() ? _colorEmptyRedeemCode : _colorNotEmptyRedeemCode;
}

void RedeemPanel::OnRedeemCodeButton() {
  const std::string input = _inputField.Get() ? _inputField.Get()->text() : std::string();
  // The grouped form is kept for the confirmation title, the used-code list and the second
  // request.
  _validCode = ShownCode(input);
  GetUrl(SentCode(input));
}

void RedeemPanel::GetUrl(const std::string& code) {
  // Clears the previous attempt. isReedemGloballyUsed matters most: the local check only ever sets
  // it to true, so without this a later single-use code would be recorded as used too.
  ticketsAmount = 0;
  ticketsAmountToGive = 0;
  isFigure = false;
  isReedemGloballyUsed = false;
  Request(this, RequestUrl(code, false), [](RedeemPanel& panel, const engine::net::HttpResponse& response) {
    if (!response.ok()) {
      engine::LogInfo("Error" + ErrorText(response));
      panel.WarningGettingURL();
      return;
    }
    engine::LogInfo("GoodRedeemCode:{" + response.body + "}");
    int value = 0;
    const char* end = response.body.data() + response.body.size();
    // The whole body must be one decimal int. "42" passes; an empty body, "42 " with a trailing
    // space or a number too large for int is refused.
    auto [at, ec] = std::from_chars(response.body.data(), end, value);
    if (ec != std::errc() || at != end) {
      engine::LogInfo("Could not parse redeem : " + response.body);
      panel.WarningRedeemCodeError();
      return;
    }
    if (value <= 0) {
      panel.WarningRedeemCodeError();
      return;
    }
    engine::LogInfo("RedeemParse:" + std::to_string(value));
    // The value is above zero here, so the cast keeps it unchanged.
    panel._id = static_cast<uint32_t>(value);
    panel.ValidateRedeemCodeLocally();
  });
}

// Sorts the number from the lookup. For 1000042 it marks the code as multi-use, stops with a
// warning if the player's list already has it, and goes on with id 42; for 42 it goes straight to
// the catalogue.
void RedeemPanel::ValidateRedeemCodeLocally() {
  isFigure = false;
  if (_id >= kMultiUseOffset) {
    isReedemGloballyUsed = true;
    UserPtr owner = Owner();
    const auto& used = owner ? owner->RedeemCodeUsed : std::vector<std::string>();
    engine::LogInfo("ValidateRedeemCodeLocally:" + std::to_string(used.size()));
    if (std::find(used.begin(), used.end(), _validCode) != used.end()) {
      WarningRedeemCodeError();
      return;
    }
    _id -= kMultiUseOffset;
  }
  // Points into the catalogue rather than at a copy. The first entry with this ItemId and a Bundle
  // object is taken.
  const json* bundle = nullptr;
  if (const auto& catalog = PlayFabDataStore::Instance().Catalog)
    for (const json& item : *catalog)
      if (item.is_object() && item.value("ItemId", std::string()) == std::to_string(_id) && item.contains("Bundle") &&
          item["Bundle"].is_object()) {
        bundle = &item["Bundle"];
        break;
      }
  if (!bundle) {
    // No matching bundle, or no catalogue loaded, counts as a figure. This is provisional:
    // handleRedeem sets isFigure again from the grant.
    isFigure = true;
  } else if (const json& currencies = bundle->value("BundledVirtualCurrencies", json::object());
             currencies.is_object() && currencies.contains("tc") && currencies["tc"].is_number_integer()) {
    // The amount according to the local catalogue; the tickets announced in the end come from the
    // grant.
    ticketsAmountToGive = currencies["tc"].get<int>();
  }
  LastConfirmation();
}

// The second request is sent only from this window's first button; cancelling has no action
// attached. The button holds a Ref, as the panel may be gone by the time it is pressed.
void RedeemPanel::LastConfirmation() {
  auto settings = std::make_shared<ModalWindowSettings>();
  engine::Ref<RedeemPanel> self(this);
  settings->buttons = std::vector<ModalWindowButton>{
      {Text("redeem_btn_text"), [self] { if (RedeemPanel* p = self.Get()) p->GoodRedeemCode(); }},
      {Text("loading_btn_cancel"), nullptr}};
  settings->message = Text("redeem_warning_last_confirmation");
  settings->title = Text("redeem_warning_title_last_confirmation") + _validCode;
  settings->imagePreferredHeight = 300;
  settings->overrideActiveModalWindow = true;
  // The button pointers lead into settings->buttons, so that vector must be complete before this
  // call and not be resized afterwards.
  if (ModalWindowManager* windows = ModalWindowManager::Instance())
    windows->PushModalWindow(settings, "ModalWindow", &(*settings->buttons)[0], &(*settings->buttons)[1]);
}

void RedeemPanel::GoodRedeemCode() {
  engine::LogInfo(std::string("isReedemGloballyUsed:") + (isReedemGloballyUsed ? "True" : "False"));
  engine::LogInfo("ValidateUrl:" + Masked(_validCode));
  ValidateUrl(_validCode);
}

void RedeemPanel::ValidateUrl(const std::string& code) {
  engine::LogInfo("<color=red>validate link:</color>" + GameConfiguration::reedemCodeUrl() + Masked(code));
  Request(this, RequestUrl(code, true), [](RedeemPanel& panel, const engine::net::HttpResponse& response) {
    // A successful status is not enough: a body that ReadGrant refuses is handled like a failed
    // request.
    const auto grant = response.ok() ? ReadGrant(response.body) : std::nullopt;
    if (!grant) {
      engine::LogInfo("Error" + (response.ok() ? std::string("an answer that is no grant") : ErrorText(response)));
      panel.WarningGettingURL();
      return;
    }
    // Written once the service granted, so that a failed validation never blocks the code here.
    if (panel.isReedemGloballyUsed) {
      if (UserPtr owner = Owner()) {
        owner->RedeemCodeUsed.push_back(panel._validCode);
        // The whole list is stored as JSON array text, such as ["ABCD-EFGH-JKLM"], not just the
        // new code.
        PlayFabManager::Instance().SaveData("RedeemCodeUsed", json(owner->RedeemCodeUsed).dump());
      }
    }
    panel.handleRedeem(*grant);
  });
}

// Applies what the service granted, which overrides the local guess about isFigure and _id.
// Tickets alone are announced before the panel closes; a figure is added first, then the panel
// closes, the shop window shows it, and any tickets that came with it are announced last.
void RedeemPanel::handleRedeem(const Grant& grant) {
  isFigure = grant.figureId != 0;
  if (isFigure) _id = grant.figureId;
  engine::LogInfo("<color=red>handleFigure</color>");
  engine::LogInfo(std::string("<color=red>Figure:{") + (isFigure ? "True" : "False") + ":" + std::to_string(_id) +
                  "}</color>");
  // Network saving pauses here and is resumed by Close, so both paths below must reach Close.
  if (AchievementsManager* achievements = AchievementsManager::Instance()) achievements->IsSaveOnNetwork = false;
  PlayFabManager::Instance().WriteEvent("HandledRedeem", "Redeem Code : " + Masked(_validCode), "");
  if (!isFigure) {
    ticketsAmount = grant.tickets;
    GiveTickets();
    Close();
    return;
  }
  UserDataManager::AddNewFigure({_id}, false);
  PlayFabManager& backend = PlayFabManager::Instance();
  // An instance already in the local inventory is not added a second time.
  if (grant.item && !backend.isAlreadyInventory(*grant.item)) backend.Inventory.push_back(*grant.item);
  ShopItem item;
  item.itemId = std::to_string(_id);
  item.itemType = ShopItem::ItemType::REEDEM;
  if (engine::InputField* f = _inputField.Get()) f->SetTextWithoutNotify("");
  Close();
  engine::LogInfo("<color=red>shopt:{ }</color>");
  auto settings = std::make_shared<ModalWindowSettings>();
  settings->parameter = item;
  settings->overrideActiveModalWindow = true;
  if (ModalWindowManager* windows = ModalWindowManager::Instance()) windows->PushModalWindow(settings, "ShopModalWindow");
  ticketsAmount = grant.tickets;
  GiveTickets();
}

// Reloads the balance and shows the popup, doing neither for a grant without tickets. The amount
// is cleared at the end, so a repeated call has no effect. ReadGrant keeps it between 0 and
// INT32_MAX, so the unsigned cast doesn't change it.
void RedeemPanel::GiveTickets() {
  if (ticketsAmount == 0) return;
  // The service added them; the balance is read again.
  PlayFabManager::Instance().GetCurrencyInfo();
  if (ModalWindowManager* windows = ModalWindowManager::Instance())
    windows->DoPopupTickets(static_cast<uint32_t>(ticketsAmount), 0.5f);
  ticketsAmount = 0;
}

namespace {

// Takes translation keys, not finished text, and shows one OK button with no action.
void Warning(const std::string& title, const std::string& message) {
  auto settings = std::make_shared<ModalWindowSettings>();
  settings->buttons = std::vector<ModalWindowButton>{{Text("global_upperCase_ok"), nullptr}};
  settings->title = Text(title);
  settings->message = Text(message);
  settings->imagePreferredHeight = 300;
  settings->overrideActiveModalWindow = true;
  if (ModalWindowManager* windows = ModalWindowManager::Instance())
    windows->PushModalWindow(settings, "ModalWindow", &(*settings->buttons)[0]);
}

}  // namespace

// For a request that failed or a validation answer that is no grant; the warning below is for a
// lookup answer that is no positive number and for a code already in the player's list.
void RedeemPanel::WarningGettingURL() { Warning("redeem_warning_url_title", "redeem_warning_url"); }
void RedeemPanel::WarningRedeemCodeError() { Warning("redeem_warning_title", "redeem_warning"); }

// Builds the page hidden under `parent` and returns its panel; Open fills in the placeholder text.
RedeemPanel* CreateRedeemPanel(engine::GameObject* parent) {
  auto* dim = engine::ui::CreateImage("RedeemPanel", parent, engine::Color(0, 0, 0, 0.75f));
  engine::GameObject* root = dim->gameObject();
  root->rectTransform().Stretch();
  // Made inactive before the panel component is added, because Start needs the references assigned
  // only at the end of this function.
  root->SetActive(false);
  auto* panel = root->AddComponent<RedeemPanel>();

  auto* card = engine::ui::CreateImage("Card", root, engine::Color::FromRGBA8(18, 34, 62), {0, 80}, {900, 720});
  auto* title = engine::ui::CreateText("Title", card->gameObject(), Text("redeem_panel_title"), 60, {0, 250}, {820, 100});
  title->alignment = engine::TextAnchor::MiddleCenter;
  title->color = engine::Color::FromRGBA8(255, 200, 60);
  auto* hint = engine::ui::CreateText("Hint", card->gameObject(), Text("redeem_panel_hint"), 36, {0, 140}, {820, 110});
  hint->alignment = engine::TextAnchor::MiddleCenter;

  auto* bg = engine::ui::CreateImage("InputField", card->gameObject(), panel->_colorEmptyRedeemCode, {0, 0}, {780, 120});
  auto* field = bg->gameObject()->AddComponent<engine::InputField>();
  // Leaves room for a 12-character code with its two hyphens, 14 in all.
  field->characterLimit = 20;
  auto* typed = engine::ui::CreateText("Text", bg->gameObject(), "", 54, {0, 0}, {740, 110});
  typed->alignment = engine::TextAnchor::MiddleCenter;
  typed->color = engine::Color::FromRGBA8(18, 34, 62);
  // Typed markup is shown as plain characters instead of styling the text.
  typed->richText = false;
  auto* placeholder = engine::ui::CreateText("Placeholder", bg->gameObject(), "", 44, {0, 0}, {740, 110});
  placeholder->alignment = engine::TextAnchor::MiddleCenter;
  placeholder->color = engine::Color(1, 1, 1, 0.5f);
  field->textComponent = engine::Ref<engine::Text>(typed);
  field->placeholder = engine::Ref<engine::Graphic>(placeholder);

  auto* redeem = engine::ui::CreateButton("RedeemButton", card->gameObject(), Text("redeem_btn_text"), {0, -170}, {460, 120});
  redeem->GetComponent<engine::Image>()->color = engine::Color::FromRGBA8(255, 200, 60);
  redeem->gameObject()->GetComponentInChildren<engine::Text>(true)->color = engine::Color::FromRGBA8(18, 34, 62);
  auto* close = engine::ui::CreateButton("CloseButton", card->gameObject(), "X", {390, 300}, {100, 100});
  close->GetComponent<engine::Image>()->color = engine::Color::FromRGBA8(40, 60, 96);
  // The raw pointer is enough: the button sits below the panel's own root object.
  close->onClick.AddListener([panel] { panel->Close(); });

  panel->_inputField = engine::Ref<engine::InputField>(field);
  panel->_redeemButton = engine::Ref<engine::Button>(redeem);
  panel->_InputFieldBg = engine::Ref<engine::Image>(bg);
  panel->_InputFieldPlaceholder = engine::Ref<engine::Text>(placeholder);
  return panel;
}
