// The interface's components in scene layout files: {"type": "Image", "color": [r, g, b, a],
// "sprite": "UI/panel", "imageType": "sliced"}, and so on for the types registered below.
// Colours are 0..255 channels; paths of other objects are relative to the component's object.

#include "platform/audio/audio.h"
#include "platform/engine/device.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {
using nlohmann::json;

// A missing key reaches this as null json, so it returns the fallback, as does an array of fewer
// than three channels. Channels are divided by 255 and not clamped: [255, 128, 0] gives about (1,
// 0.502, 0) with alpha 1, while 510 would give 2. An entry that is not a number counts as 1.
Color ReadColor(const json& j, Color fallback) {
  if (!j.is_array() || j.size() < 3) return fallback;
  auto c = [&](size_t i) { return j[i].is_number() ? j[i].get<float>() / 255.0f : 1.0f; };
  return {c(0), c(1), c(2), j.size() > 3 ? c(3) : 1.0f};
}

// Takes both numbers or neither: unless the array holds exactly two numbers, the whole fallback is
// returned, so a vector is never half read.
Vector2 ReadVec(const json& j, Vector2 fallback) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
  return {j[0].get<float>(), j[1].get<float>()};
}

TextAnchor ReadAnchor(const json& j, TextAnchor fallback) {
  // The index of the matching name is cast straight to TextAnchor, so the order here has to follow
  // the enum's values; "MiddleCenter", for example, is found at index 4.
  static const char* kNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                 "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
  if (!j.is_string()) return fallback;
  for (int i = 0; i < 9; ++i)
    if (j.get<std::string>() == kNames[i]) return static_cast<TextAnchor>(i);
  // A name that matches nothing, including one in different letter case, keeps the fallback
  // without a log entry.
  return fallback;
}

// Overlays one setting on a component. The field already holds the component's default, and an
// absent key or an explicit null leaves it alone, so callers need no defaults of their own.
template <class T>
void Set(const json& e, const char* key, T& field) {
  // The contains test has to come first, because operator[] on a const json must not be given a
  // key that is absent.
  if (e.contains(key) && !e[key].is_null()) {
    try {
      // get throws before the assignment happens, so a value of the wrong kind, such as "spacing":
      // "8" for a float, is logged and the field keeps its earlier value while the remaining
      // settings are still read.
      field = e[key].get<T>();
    } catch (const json::exception&) {
      LogError(std::string("Scene layout: the value of '") + key + "' has the wrong kind");
    }
  }
}

void ReadGraphic(Graphic* g, const json& e) {
  // The current colour doubles as the fallback, so an object without "color" keeps what the
  // component's constructor chose.
  g->color = ReadColor(e.value("color", json()), g->color);
  Set(e, "raycastTarget", g->raycastTarget);
}

// Reads the settings that rows and columns share. Padding is listed in the field order of
// RectOffset, left, right, top, bottom: [10, 10, 5, 20] gives 5 above and 20 below, so vertical()
// is 25. An array of any other length leaves the padding as it was.
void ReadGroup(HorizontalOrVerticalLayoutGroup* g, const json& e) {
  if (e.contains("padding") && e["padding"].is_array() && e["padding"].size() == 4)
    g->padding = {e["padding"][0].get<int>(), e["padding"][1].get<int>(), e["padding"][2].get<int>(),
                  e["padding"][3].get<int>()};
  Set(e, "spacing", g->spacing);
  g->childAlignment = ReadAnchor(e.value("childAlignment", json()), g->childAlignment);
  Set(e, "childControlWidth", g->childControlWidth);
  Set(e, "childControlHeight", g->childControlHeight);
  Set(e, "childForceExpandWidth", g->childForceExpandWidth);
  Set(e, "childForceExpandHeight", g->childForceExpandHeight);
  Set(e, "reverseArrangement", g->reverseArrangement);
}

// A missing key, a value that is not a string and an unknown word all come out as Unconstrained,
// so an axis is fitted only when the file asks for it by name.
ContentSizeFitter::FitMode ReadFit(const json& j) {
  std::string s = j.is_string() ? j.get<std::string>() : "";
  if (s == "preferred") return ContentSizeFitter::FitMode::PreferredSize;
  if (s == "min") return ContentSizeFitter::FitMode::MinSize;
  return ContentSizeFitter::FitMode::Unconstrained;
}
}  // namespace

// Each factory adds its component to the given object, overlays the entry's settings on the
// defaults and returns the component. The registered names are the "type" values that layout files
// use, so renaming one breaks the files that mention it. The lambdas capture nothing and so do not
// depend on this call's locals.
void RegisterUiLayoutTypes(SceneManager& scenes) {
  scenes.RegisterComponentType("Canvas", [](GameObject& g, const json& e) -> Component* {
    auto* c = g.AddComponent<Canvas>();
    Set(e, "sortingOrder", c->sortingOrder);
    Set(e, "overrideSorting", c->overrideSorting);
    Set(e, "planeDistance", c->planeDistance);
    // Any word other than "camera" or "world" means overlay. The choice also decides positions: in
    // rect.cpp a topmost canvas in overlay or camera mode uses its root rectangle and matrix,
    // while one in world mode is laid out from its own RectTransform.
    std::string mode = e.value("renderMode", std::string("overlay"));
    c->renderMode = mode == "camera" ? RenderMode::ScreenSpaceCamera : mode == "world" ? RenderMode::WorldSpace
                                                                                      : RenderMode::ScreenSpaceOverlay;
    return c;
  });
  scenes.RegisterComponentType("CanvasScaler", [](GameObject& g, const json& e) -> Component* {
    auto* s = g.AddComponent<CanvasScaler>();
    s->referenceResolution = ReadVec(e.value("referenceResolution", json()), s->referenceResolution);
    // Only true has an effect; false or no key leaves the scaler's default mode in place.
    if (e.value("constantPixelSize", false)) s->uiScaleMode = ScaleMode::ConstantPixelSize;
    Set(e, "scaleFactor", s->scaleFactor);
    return s;
  });
  scenes.RegisterComponentType("GraphicRaycaster",
                               [](GameObject& g, const json&) -> Component* { return g.AddComponent<GraphicRaycaster>(); });
  scenes.RegisterComponentType("CanvasGroup", [](GameObject& g, const json& e) -> Component* {
    auto* c = g.AddComponent<CanvasGroup>();
    Set(e, "alpha", c->alpha);
    Set(e, "interactable", c->interactable);
    Set(e, "blocksRaycasts", c->blocksRaycasts);
    Set(e, "ignoreParentGroups", c->ignoreParentGroups);
    return c;
  });
  scenes.RegisterComponentType("Image", [](GameObject& g, const json& e) -> Component* {
    auto* img = g.AddComponent<Image>();
    ReadGraphic(img, e);
    // SetSprite is called only for a string, so an image without a sprite entry stays as
    // AddComponent made it.
    if (e.contains("sprite") && e["sprite"].is_string()) img->SetSprite(e["sprite"].get<std::string>());
    // Unknown names fall through the chain to Simple.
    std::string type = e.value("imageType", std::string("simple"));
    img->type = type == "sliced" ? ImageType::Sliced : type == "filled" ? ImageType::Filled
                                                   : type == "tiled"  ? ImageType::Tiled
                                                                      : ImageType::Simple;
    // The method is assigned whatever the image type is, and Radial360 replaces the component's
    // own default when the key is absent or unknown.
    std::string method = e.value("fillMethod", std::string("radial360"));
    img->fillMethod = method == "horizontal" ? FillMethod::Horizontal : method == "vertical" ? FillMethod::Vertical
                                             : method == "radial90"   ? FillMethod::Radial90
                                             : method == "radial180"  ? FillMethod::Radial180
                                                                      : FillMethod::Radial360;
    Set(e, "fillOrigin", img->fillOrigin);
    Set(e, "fillAmount", img->fillAmount);
    Set(e, "fillClockwise", img->fillClockwise);
    Set(e, "preserveAspect", img->preserveAspect);
    return img;
  });
  scenes.RegisterComponentType("Text", [](GameObject& g, const json& e) -> Component* {
    auto* t = g.AddComponent<Text>();
    ReadGraphic(t, e);
    Set(e, "text", t->text);
    Set(e, "fontSize", t->fontSize);
    Set(e, "richText", t->richText);
    Set(e, "lineSpacing", t->lineSpacing);
    t->alignment = ReadAnchor(e.value("alignment", json()), t->alignment);
    // The file can only switch bold on; false keeps the style the component started with.
    if (e.value("bold", false)) t->fontStyle = FontStyle::Bold;
    // The pair is the smallest and largest font size: [10, 40] turns best fit on with a minimum of
    // 10 and a maximum of 40. Without a two-entry array, best fit and its limits keep their
    // defaults.
    if (e.contains("bestFit") && e["bestFit"].is_array() && e["bestFit"].size() == 2) {
      t->resizeTextForBestFit = true;
      t->resizeTextMinSize = e["bestFit"][0].get<int>();
      t->resizeTextMaxSize = e["bestFit"][1].get<int>();
    }
    // One key covers both directions; a file cannot let the text overflow along a single axis.
    if (e.value("overflow", false)) {
      t->horizontalOverflow = HorizontalWrapMode::Overflow;
      t->verticalOverflow = VerticalWrapMode::Overflow;
    }
    return t;
  });
  scenes.RegisterComponentType("Button", [](GameObject& g, const json& e) -> Component* {
    auto* b = g.AddComponent<Button>();
    // Goes through the setter even without the key, in which case the button is made interactable.
    b->SetInteractable(e.value("interactable", true));
    return b;
  });
  scenes.RegisterComponentType("Mask", [](GameObject& g, const json& e) -> Component* {
    auto* m = g.AddComponent<Mask>();
    Set(e, "showMaskGraphic", m->showMaskGraphic);
    return m;
  });
  scenes.RegisterComponentType("RectMask2D", [](GameObject& g, const json&) -> Component* { return g.AddComponent<RectMask2D>(); });
  scenes.RegisterComponentType("LayoutElement", [](GameObject& g, const json& e) -> Component* {
    auto* l = g.AddComponent<LayoutElement>();
    Set(e, "ignoreLayout", l->ignoreLayout);
    // The six size keys fill the fields ending in Value. Sizes left out stay at -1, which hands
    // the decision to the object's other components. The priority has no key here and stays 1.
    Set(e, "minWidth", l->minWidthValue);
    Set(e, "minHeight", l->minHeightValue);
    Set(e, "preferredWidth", l->preferredWidthValue);
    Set(e, "preferredHeight", l->preferredHeightValue);
    Set(e, "flexibleWidth", l->flexibleWidthValue);
    Set(e, "flexibleHeight", l->flexibleHeightValue);
    return l;
  });
  scenes.RegisterComponentType("VerticalLayoutGroup", [](GameObject& g, const json& e) -> Component* {
    auto* v = g.AddComponent<VerticalLayoutGroup>();
    // Rows and columns take identical settings; they differ only in the direction flag passed by
    // their constructors.
    ReadGroup(v, e);
    return v;
  });
  scenes.RegisterComponentType("HorizontalLayoutGroup", [](GameObject& g, const json& e) -> Component* {
    auto* h = g.AddComponent<HorizontalLayoutGroup>();
    ReadGroup(h, e);
    return h;
  });
  scenes.RegisterComponentType("GridLayoutGroup", [](GameObject& g, const json& e) -> Component* {
    auto* gr = g.AddComponent<GridLayoutGroup>();
    // A grid is not a HorizontalOrVerticalLayoutGroup, so ReadGroup cannot serve it and its
    // spacing is a vector instead of one number. Padding, startCorner and startAxis are not read
    // here and keep their defaults.
    gr->cellSize = ReadVec(e.value("cellSize", json()), gr->cellSize);
    gr->spacing = ReadVec(e.value("spacing", json()), gr->spacing);
    gr->childAlignment = ReadAnchor(e.value("childAlignment", json()), gr->childAlignment);
    // "columns" wins when both keys are present: {"columns": 3, "rows": 2} fixes three columns and
    // ignores the rows. The test is for presence alone, so a null value still selects the
    // constraint, with the count left at its default of 2. With neither key the grid stays
    // Flexible.
    if (e.contains("columns")) {
      gr->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
      Set(e, "columns", gr->constraintCount);
    } else if (e.contains("rows")) {
      gr->constraint = GridLayoutGroup::Constraint::FixedRowCount;
      Set(e, "rows", gr->constraintCount);
    }
    return gr;
  });
  scenes.RegisterComponentType("ContentSizeFitter", [](GameObject& g, const json& e) -> Component* {
    auto* f = g.AddComponent<ContentSizeFitter>();
    // The axes are independent, so a text box can keep a fixed width and grow in height with
    // "verticalFit": "preferred" alone.
    f->horizontalFit = ReadFit(e.value("horizontalFit", json()));
    f->verticalFit = ReadFit(e.value("verticalFit", json()));
    return f;
  });
  scenes.RegisterComponentType("ScrollRect", [](GameObject& g, const json& e) -> Component* {
    auto* s = g.AddComponent<ScrollRect>();
    Set(e, "horizontal", s->horizontal);
    Set(e, "vertical", s->vertical);
    Set(e, "inertia", s->inertia);
    Set(e, "elasticity", s->elasticity);
    // Only the path is stored; the content object is not looked up at this point.
    Set(e, "content", s->contentPath);
    // A missing or unknown word gives Elastic.
    std::string movement = e.value("movementType", std::string("elastic"));
    s->movementType = movement == "clamped" ? ScrollRect::MovementType::Clamped
                      : movement == "unrestricted" ? ScrollRect::MovementType::Unrestricted
                                                   : ScrollRect::MovementType::Elastic;
    return s;
  });
  scenes.RegisterComponentType("AudioSource", [](GameObject& g, const json& e) -> Component* {
    auto* a = g.AddComponent<AudioSource>();
    // The clip is loaded while the component is being created, not when it is first played.
    if (e.contains("clip") && e["clip"].is_string()) a->clip = AudioSystem::Current().LoadClip(e["clip"].get<std::string>());
    float volume = e.value("volume", 1.0f);
    // Volume is applied through its setter, and is set to 1 when the key is absent.
    a->SetVolume(volume);
    Set(e, "loop", a->loop);
    Set(e, "playOnAwake", a->playOnAwake);
    return a;
  });
}

}  // namespace engine
