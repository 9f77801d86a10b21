/*
 * Keeps the registered canvases laid out and answers drawing, pointer and focus requests from the
 * result. Layout walks each root canvas's object tree and fills one pass per canvas with draws,
 * hit areas and selectables. CollectUiDrawLists has Build turn the draws into geometry, while
 * Raycast, FirstSelectable and FindNeighbour search the other lists. A press spans several calls:
 * InjectPointerDown picks the press and drag targets, InjectPointerMove may start a drag that ends
 * the press, and InjectPointerUp decides whether a click follows. Targets are held as Refs and
 * read again after callbacks, which may change or remove them.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_mesh.h"

namespace ks {

namespace {

// A clip is x, y, width, height, and a negative width means unclipped. Sizes are held at zero or
// above for that reason: a clip over x 0 to 100 and a rectangle over 150 to 200 would give width
// -50, which would read as no clip at all instead of an empty one.
Vec4 Intersect(Vec4 clip, const UiRect& r) {
  if (clip.z < 0) return {r.x, r.y, std::max(0.0f, r.width), std::max(0.0f, r.height)};
  const float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
  const float x1 = std::min(clip.x + clip.z, r.x + r.width), y1 = std::min(clip.y + clip.w, r.y + r.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The right and bottom edges count as outside, so a point on the border between two adjoining
// clips belongs to only one, and an empty clip holds no point.
bool InsideClip(Vec4 clip, Vec2 p) {
  return clip.z < 0 || (p.x >= clip.x && p.y >= clip.y && p.x < clip.x + clip.z && p.y < clip.y + clip.w);
}

// An object's turn in the canvas plane: its local z rotation (degrees, counter-clockwise as
// the player sees it), whatever the x and y angles say.
float ZTurnDegrees(const Transform& t) {
  const Vec3 x = t.localRotation() * kRight;
  // With the local x axis pointing straight along z, its remains in the canvas plane are rounding
  // noise, which atan2 would turn into an arbitrary angle.
  if (std::abs(x.x) < 1e-6f && std::abs(x.y) < 1e-6f) return 0.0f;
  return std::atan2(x.y, x.x) * 57.29577951f;
}

}  // namespace

UiTurn UiTurn::Then(const UiTurn& outer) const {
  // outer(this(p)): the inner turn is applied first, in the unturned layout.
  UiTurn r;
  // The linear part is the matrix product outer times this; the inner offset is carried through
  // the outer turn before the outer offset is added.
  r.a = outer.a * a + outer.b * c;
  r.b = outer.a * b + outer.b * d;
  r.c = outer.c * a + outer.d * c;
  r.d = outer.c * b + outer.d * d;
  r.tx = outer.a * tx + outer.b * ty + outer.tx;
  r.ty = outer.c * tx + outer.d * ty + outer.ty;
  r.identity = identity && outer.identity;
  return r;
}

UiTurn UiTurn::About(Vec2 pivot, float degrees) {
  UiTurn r;
  // Keeps the identity flag set, which lets Build leave the vertices of unturned graphics alone.
  if (degrees == 0.0f) return r;
  const float rad = degrees * 0.01745329252f, cs = std::cos(rad), sn = std::sin(rad);
  // Window pixels have y down, so a counter-clockwise turn on screen is x' = x cos + y sin.
  r.a = cs;
  r.b = sn;
  r.c = -sn;
  r.d = cs;
  // The offset is chosen so that the pivot maps to itself. For 90 degrees about (10, 20), a and d
  // are 0, b is 1 and c is -1, giving an offset of (-10, 30): the pivot stays at (10, 20), and
  // (20, 20) to its right moves to (10, 10) above it.
  r.tx = pivot.x - r.a * pivot.x - r.b * pivot.y;
  r.ty = pivot.y - r.c * pivot.x - r.d * pivot.y;
  r.identity = false;
  return r;
}

// What an object inherits from those above it. Walk takes it by value, so a change reaches the
// object's descendants but not its siblings.
struct UiSystem::WalkState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  Vec4 clip = kNoClip;
  const GameObject* viewport = nullptr;  // the nearest scroll view's viewport, which clips
  UiTurn turn;                           // the turns of this object and those above it
};

struct UiSystem::Pass {
  struct Draw {
    // A raw pointer is enough because draws are read only by Prepare and Build, within the same
    // CollectUiDrawLists call as the layout that listed them.
    Graphic* graphic = nullptr;  // nullptr: the caret of the field being edited
    UiPaint paint;
    Vec4 clip = kNoClip;
    UiTurn turn;
  };
  // Rectangle and clip are in window pixels, without any turn. The object is a Ref because hits
  // outlive the layout call that made them.
  struct Hit {
    Ref<GameObject> object;
    UiRect rect;
    Vec4 clip = kNoClip;
  };
  Ref<Canvas> canvas;
  float scale = 1.0f;
  float canvasHeight = 0.0f;  // canvas units
  UiRect safeArea;            // canvas units
  std::vector<Draw> draws;
  std::vector<Hit> hits;
  std::vector<Ref<Selectable>> selectables;

  // Canvas units have y up from the bottom edge, window pixels y down from the top, so the
  // rectangle's top edge becomes its y. With canvas height 720 and scale 1.5, y 20 and height 100
  // give a window y of (720 - 20 - 100) * 1.5 = 900.
  UiRect ToScreen(const UiRect& r) const {
    return {r.x * scale, (canvasHeight - r.y - r.height) * scale, r.width * scale, r.height * scale};
  }
};

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
// Defined here because destroying the unique_ptr members needs the full types of Pass and Font,
// which the header only declares.
UiSystem::~UiSystem() = default;

UiSystem& InstallUi(Engine& engine) { return engine.Install(std::make_unique<UiSystem>(engine)); }

// A size of zero, as a minimised window may report, is raised to 1. An unchanged size leaves the
// layout current, so calling this every frame is cheap.
void UiSystem::SetWindowSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == windowWidth_ && height == windowHeight_) return;
  windowWidth_ = width;
  windowHeight_ = height;
  layoutDirty_ = true;
}

Font* UiSystem::font() {
  if (!fontLooked_) {
    // Set before the attempt, so a failed search is neither repeated nor logged again on later
    // calls. It also stays set after Shutdown, when this returns nullptr.
    fontLooked_ = true;
    const std::string file = FindDefaultFontFile();
    if (!file.empty()) font_ = Font::Load(file);
    if (!font_) engine_.log().Error("No font could be loaded (DejaVu Sans or any sans-serif): text is not drawn");
  }
  return font_.get();
}

void UiSystem::RegisterCanvas(Canvas& canvas) {
  // Registering twice must not list a canvas twice, or it would be laid out and drawn twice.
  for (const auto& c : canvases_)
    if (c.get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

// ---- layout ----

void UiSystem::LayoutNow() { Layout(false); }

void UiSystem::EnsureLayout() {
  if (layoutDirty_ && !layingOut_) Layout(false);
}

// Rebuilds every pass from scratch. With geometry set, the listed graphics are also prepared for
// drawing; pointer and key calls leave that out and need only rectangles, looks and lists.
void UiSystem::Layout(bool geometry) {
  if (layingOut_) return;  // a reader inside the pass (a selectable's looks) sees this pass
  layingOut_ = true;
  ++layoutCount_;
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> roots;
  for (const auto& c : canvases_) {
    Canvas* canvas = c.get();
    if (!canvas->isActiveAndEnabled()) continue;
    const GameObject* parent = canvas->gameObject().parent();
    // The outer canvas's walk reaches this one as an ordinary child, so making it a root too would
    // list its elements twice.
    if (parent && parent->GetComponentInParent<Canvas>()) continue;  // part of an outer canvas
    roots.push_back(canvas);
  }
  // Stable, so canvases of equal order stay in registration order: the later one draws on top and,
  // as Raycast searches backwards, is hit first.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

  passes_.clear();
  const float w = static_cast<float>(windowWidth_), h = static_cast<float>(windowHeight_);
  for (Canvas* canvas : roots) {
    auto pass = std::make_unique<Pass>();
    pass->canvas = canvas;
    const CanvasScaler* scaler = canvas->gameObject().GetComponent<CanvasScaler>();
    pass->scale = scaler && scaler->enabled() ? scaler->ScaleFor(w, h) : 1.0f;
    canvas->scaleFactor_ = pass->scale;
    pass->canvasHeight = h / pass->scale;
    // A negative width means no safe area was set, and the whole window is used.
    const UiRect safe = safeArea_.width < 0 ? UiRect{0, 0, w, h} : safeArea_;
    // The safe area is given from the top in pixels and kept from the bottom in canvas units. In a
    // window 1080 high at scale 1.5, y 60 and height 960 become y (1080 - 60 - 960) / 1.5 = 40.
    pass->safeArea = {safe.x / pass->scale, (h - safe.y - safe.height) / pass->scale, safe.width / pass->scale,
                      safe.height / pass->scale};
    const UiRect root{0, 0, w / pass->scale, h / pass->scale};
    if (auto* rt = canvas->gameObject().GetComponent<RectTransform>()) {
      rt->canvasRect_ = root;
      rt->screenRect_ = pass->ToScreen(root);
    }
    WalkState state;
    // The canvas object fills the window whatever its own anchors say; layout starts below it,
    // but its own graphics and groups count.
    Walk(*pass, canvas->gameObject(), root, state);
    passes_.push_back(std::move(pass));
  }
  // Both flags are cleared before the graphics prepare. If one reads a laid-out rectangle there,
  // EnsureLayout then finds the layout current and does not start a pass that would replace the
  // list being looped over.
  layingOut_ = false;
  layoutDirty_ = false;
  if (!geometry) return;
  for (auto& pass : passes_)
    for (auto& d : pass->draws)
      if (d.graphic) d.graphic->Prepare(d.paint);
}

// Visits one object and then its children. The order of steps matters: rectangle, turn, group and
// clip must be settled before the object's own components are listed with them.
void UiSystem::Walk(Pass& pass, GameObject& object, const UiRect& parent, WalkState state) {
  if (!object.activeInHierarchy()) return;
  const bool isRoot = &object == &pass.canvas->gameObject();
  RectTransform* rt = object.GetComponent<RectTransform>();
  UiRect rect = parent;
  if (!isRoot) {
    // An enabled SafeArea takes the safe rectangle whatever the parent's size or its own anchors.
    // An object with neither component passes its parent's rectangle on unchanged.
    if (auto* safe = object.GetComponent<SafeArea>(); safe && safe->enabled())
      rect = pass.safeArea;
    else if (rt)
      rect = rt->ComputeRect(parent);
  }
  const UiRect screen = pass.ToScreen(rect);
  if (rt) {
    rt->canvasRect_ = rect;
    rt->screenRect_ = screen;
  }
  // A turned object (a gauge needle, a steering wheel) turns about its pivot, and everything
  // below it turns with it. Layout and pointer hits keep the unturned rectangles.
  if (const float z = ZTurnDegrees(object.transform()); z != 0.0f && !isRoot) {
    // The pivot's y counts up from the bottom while window y counts down, hence 1 - pivot.y. For a
    // window rectangle at (100, 50) sized 40 by 80, pivot (0.5, 0) is the point (120, 130).
    const Vec2 pivot = rt ? Vec2(screen.x + rt->pivot.x * screen.width, screen.y + (1.0f - rt->pivot.y) * screen.height)
                          : screen.center();
    // The object's own turn goes first because its pivot is measured in the unturned layout; the
    // turns above it then move the result.
    state.turn = UiTurn::About(pivot, z).Then(state.turn);
  }
  if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    // Such a group starts afresh from its own values. Otherwise alphas multiply, 0.5 inside 0.5
    // giving 0.25, and a flag switched off above cannot be switched on again below.
    if (group->ignoreParentGroups) {
      state.alpha = group->alpha;
      state.interactable = group->interactable;
      state.blocksRaycasts = group->blocksRaycasts;
    } else {
      state.alpha *= group->alpha;
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
  }
  if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->enabled()) {
    RectTransform* view = scroll->viewRect();
    // The viewport is usually a separate object below the scroll view, so it is remembered in the
    // state until the walk reaches it. Without one, the scroll view's own object clips.
    state.viewport = view ? &view->gameObject() : &object;
  }
  // Clips nest by intersection, and this one already applies to the object's own graphics and hit
  // area, not just to its children.
  if (auto* mask = object.GetComponent<RectMask>(); (mask && mask->enabled()) || state.viewport == &object)
    state.clip = Intersect(state.clip, screen);

  // Looks first, so this object's own graphics are listed with this frame's tint.
  for (const auto& c : object.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (auto* s = dynamic_cast<Selectable*>(c.get())) {
      // Set before ApplyState, so the look is worked out with this pass's group state.
      s->groupsAllow_ = state.interactable;
      s->ApplyState();
      pass.selectables.emplace_back(s);
    }
  }
  for (const auto& c : object.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      // The group's alpha scales only the alpha channel; the graphic's colour and tint are
      // multiplied per channel.
      UiPaint paint{screen, pass.scale, g->color * g->tint()};
      paint.color.a *= state.alpha;
      pass.draws.push_back({g, paint, state.clip, state.turn});
      if (g->raycastTarget && state.blocksRaycasts) pass.hits.push_back({&object, screen, state.clip});
    } else if (auto* b = dynamic_cast<UiBehaviour*>(c.get()); b && b->IsRaycastArea() && state.blocksRaycasts) {
      // Lets a behaviour that draws nothing take pointer hits. A Graphic is judged by
      // raycastTarget alone and does not get here.
      pass.hits.push_back({&object, screen, state.clip});
    }
  }
  // The caret is listed with the object that holds the field's text, after that object's own
  // graphics, so it draws over the text with the same clip and group alpha.
  if (InputField* field = editing_.get();
      field && field->textComponent && &field->textComponent->gameObject() == &object) {
    UiPaint paint{screen, pass.scale, field->caretColor};
    paint.color.a *= state.alpha;
    pass.draws.push_back({nullptr, paint, state.clip, state.turn});
  }
  // Children come after their parent in both lists, so they draw over it and win the backward hit
  // search.
  for (const auto& child : object.children()) Walk(pass, *child, rect, state);
}

void UiSystem::Build(Pass& pass, UiDrawList& list) {
  list.camera = pass.canvas->drawCamera();
  list.sortingOrder = pass.canvas->sortingOrder;
  // Clearing keeps the vectors' memory, so a list reused from frame to frame seldom allocates.
  list.vertices.clear();
  list.indices.clear();
  list.batches.clear();
  UiMeshBuilder mesh(list);
  for (auto& d : pass.draws) {
    mesh.SetClip(d.clip);
    if (d.graphic) {
      // Populate works in unturned pixels; the vertices added from this index on belong to this
      // graphic and are turned afterwards. The clip is not turned with them.
      const size_t first = list.vertices.size();
      d.graphic->Populate(mesh, d.paint);
      if (!d.turn.identity)
        for (size_t i = first; i < list.vertices.size(); ++i)
          list.vertices[i].position = d.turn.Apply(list.vertices[i].position);
      continue;
    }
    // The caret blinks on real time, so it keeps blinking with the game paused.
    UiRect caret;
    // Shown for the first 0.6 of each second.
    const bool on = std::fmod(engine_.time().unscaledTime, 1.0) < 0.6;
    if (on && editing_ && editing_->CaretRect(pass.scale, caret))
      mesh.AddQuad(caret, {0, 0, 1, 1}, d.paint.color, nullptr);
  }
  Selectable* f = focused();
  if (!focusVisible_ || !f) return;
  // The frame is added only to the canvas that lists the focused element, so it appears once and
  // keeps that canvas's place in the drawing order.
  if (std::none_of(pass.selectables.begin(), pass.selectables.end(),
                   [f](const Ref<Selectable>& s) { return s.get() == f; }))
    return;
  const RectTransform* rt = f->gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const float t = focusFrameWidth * pass.scale;
  const UiRect r = rt->screenRect();
  // The frame lies outside the element. With t = 4, an element of 100 by 40 gets an outer box of
  // 108 by 48.
  const UiRect o{r.x - t, r.y - t, r.width + 2 * t, r.height + 2 * t};
  mesh.SetClip(kNoClip);
  mesh.AddQuad({o.x, o.y, o.width, t}, {0, 0, 1, 1}, focusColor, nullptr);
  mesh.AddQuad({o.x, o.y + o.height - t, o.width, t}, {0, 0, 1, 1}, focusColor, nullptr);
  // The side bars leave out the corners that the top and bottom bars cover, so a translucent focus
  // colour is not blended twice there.
  mesh.AddQuad({o.x, o.y + t, t, o.height - 2 * t}, {0, 0, 1, 1}, focusColor, nullptr);
  mesh.AddQuad({o.x + o.width - t, o.y + t, t, o.height - 2 * t}, {0, 0, 1, 1}, focusColor, nullptr);
}

void UiSystem::CollectUiDrawLists(int width, int height, std::vector<const UiDrawList*>& out) {
  SetWindowSize(width, height);
  Layout(true);
  // Sized before the loop, since growing the vector later would invalidate the pointers handed
  // out. Those pointers stay valid until a later call resizes the lists or Shutdown clears them.
  lists_.resize(passes_.size());
  for (size_t i = 0; i < passes_.size(); ++i) {
    Build(*passes_[i], lists_[i]);
    out.push_back(&lists_[i]);
  }
}

void UiSystem::Render() {
  // Without a renderer nobody collects draw lists. The next read of a laid-out result lays out
  // then, so headless games and tests read the layout a window would have shown, and a frame
  // nobody reads costs nothing.
  if (engine_.headless()) layoutDirty_ = true;
}

void UiSystem::Shutdown() {
  passes_.clear();
  lists_.clear();
  canvases_.clear();
  font_.reset();
}

// ---- pointer ----

GameObject* UiSystem::Raycast(Vec2 p) {
  // Lays out even when nothing is marked dirty, so the search sees what earlier callbacks of the
  // same event changed. This replaces the passes; no pointer into them may be kept across a call.
  Layout(false);
  // Overlay canvases sit above camera canvases; within each, the higher sorting order (drawn
  // later) and then the later drawn element wins.
  for (int overlay = 1; overlay >= 0; --overlay)
    for (auto pass = passes_.rbegin(); pass != passes_.rend(); ++pass) {
      // The first round takes only canvases without a camera, the second only those with one.
      if (((*pass)->canvas->drawCamera() == nullptr) != (overlay == 1)) continue;
      for (auto hit = (*pass)->hits.rbegin(); hit != (*pass)->hits.rend(); ++hit)
        if (hit->object && hit->rect.Contains(p) && InsideClip(hit->clip, p)) return hit->object.get();
    }
  return nullptr;
}

// Climbs from the hit object to the nearest enabled behaviour that wants the event, so a press on
// a button's label reaches the button. The canvas object's own components are still asked before
// the climb stops.
UiBehaviour* UiSystem::HandlerFor(GameObject* hit, bool (UiBehaviour::*wants)() const) const {
  for (GameObject* o = hit; o; o = o->parent()) {
    for (const auto& c : o->components())
      if (auto* b = dynamic_cast<UiBehaviour*>(c.get()); b && !c->destroyed() && c->enabled() && (b->*wants)())
        return b;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void UiSystem::SetHovered(Selectable* s) {
  Selectable* old = hovered_.get();
  if (old == s) return;
  if (old) old->hovered_ = false;
  hovered_ = s;
  if (s) s->hovered_ = true;
}

void UiSystem::InjectPointerMove(float x, float y) {
  const Vec2 p{x, y};
  // A negative x marks a pointer that has not been placed yet; its first move reports no movement
  // instead of a jump from (-1, -1).
  const Vec2 delta = pointer_.x < 0 ? Vec2(0.0f) : p - pointer_;
  pointer_ = p;
  focusVisible_ = false;
  GameObject* hit = Raycast(p);
  // A press handler that is not a Selectable casts to nullptr, which clears the hover.
  SetHovered(dynamic_cast<Selectable*>(HandlerFor(hit, &UiBehaviour::HandlesPress)));
  UiBehaviour* drag = dragTarget_.get();
  if (!pointerDown_ || !drag) return;
  const PointerEventData e{p, delta, pressPosition_};
  if (!dragging_) {
    const Vec2 travel = p - pressPosition_;
    // Travel is measured from the press, so slow movement adds up over several calls. From (100,
    // 100) to (103, 104) is 5 pixels, which starts a drag at threshold 5. Even a threshold of zero
    // needs some movement.
    if (travel == Vec2(0.0f) || std::sqrt(travel.x * travel.x + travel.y * travel.y) < drag->DragThreshold()) return;
    dragging_ = true;
    // A drag that belongs to something else (a scroll view under a button) takes the press away.
    if (UiBehaviour* press = pressTarget_.get(); press && press != drag) {
      if (auto* s = dynamic_cast<Selectable*>(press)) s->pressed_ = false;
      // With the target gone, InjectPointerUp finds no press, so the element gets its pointer up
      // here and no click later.
      pressTarget_.Reset();
      press->OnPointerUp(e);
    }
    drag->OnBeginDrag(e);
  }
  // Read again because OnBeginDrag may have removed the target.
  if (UiBehaviour* d = dragTarget_.get()) d->OnDrag(e);
}

void UiSystem::InjectPointerDown(float x, float y) {
  if (pointerDown_) InjectPointerUp(pointer_.x, pointer_.y);  // a lost release: finish it first
  // Brings hover and position up to date first, which matters for touch, where no move precedes
  // the press. pointerDown_ is still false, so this cannot start a drag.
  if (pointer_ != Vec2(x, y)) InjectPointerMove(x, y);
  const Vec2 p{x, y};
  pointerDown_ = true;
  dragging_ = false;
  pressPosition_ = p;
  focusVisible_ = false;
  GameObject* hit = Raycast(p);
  UiBehaviour* press = HandlerFor(hit, &UiBehaviour::HandlesPress);
  UiBehaviour* drag = HandlerFor(hit, &UiBehaviour::HandlesDrag);
  auto* selectable = dynamic_cast<Selectable*>(press);
  if (selectable && !selectable->IsInteractable()) press = nullptr;  // it still blocks what is below
  if (auto* s = dynamic_cast<Selectable*>(drag); s && !s->IsInteractable()) drag = nullptr;
  // Pressing elsewhere ends text entry; pressing the field being edited keeps it.
  if (InputField* field = editing_.get(); field && field != press) field->DeactivateInputField();
  // Stored before SetFocus, whose callbacks may remove the target; the Ref is then read again
  // below.
  pressTarget_ = press;
  dragTarget_ = drag;
  // Pressing anything but an interactable selectable (empty space, a drag area) drops the focus.
  SetFocus(selectable && press ? selectable : nullptr);
  const PointerEventData e{p, Vec2(0.0f), p};
  if (UiBehaviour* b = pressTarget_.get()) {
    if (auto* s = dynamic_cast<Selectable*>(b)) s->pressed_ = true;
    b->OnPointerDown(e);
  }
}

void UiSystem::InjectPointerUp(float x, float y) {
  // The last stretch of movement counts as a move, so it can still start or continue a drag before
  // the release ends it.
  if (pointer_ != Vec2(x, y)) InjectPointerMove(x, y);
  if (!pointerDown_) return;
  const Vec2 p{x, y};
  const PointerEventData e{p, Vec2(0.0f), pressPosition_};
  // Cleared before the callbacks, so a pointer call made from one of them does not find this press
  // still held.
  pointerDown_ = false;
  if (UiBehaviour* d = dragTarget_.get(); d && dragging_) d->OnEndDrag(e);
  dragging_ = false;
  dragTarget_.Reset();
  UiBehaviour* press = pressTarget_.get();
  pressTarget_.Reset();
  if (!press) return;
  if (auto* s = dynamic_cast<Selectable*>(press)) s->pressed_ = false;
  // OnPointerUp may destroy the element; the Ref shows whether it is still there to be clicked.
  const Ref<UiBehaviour> keep(press);
  press->OnPointerUp(e);
  // A click needs the release over the same thing as the press.
  if (keep && HandlerFor(Raycast(p), &UiBehaviour::HandlesPress) == keep.get()) keep->OnPointerClick(e);
}

void UiSystem::InjectClick(float x, float y) {
  InjectPointerDown(x, y);
  InjectPointerUp(x, y);
}

void UiSystem::InjectScroll(float dx, float dy) {
  if (UiBehaviour* b = HandlerFor(Raycast(pointer_), &UiBehaviour::HandlesScroll)) b->OnScroll({dx, dy});
}

// ---- keys and focus ----

Selectable* UiSystem::focused() const {
  Selectable* s = focused_.get();
  // A focused element that is hidden or disabled counts as no focus, but is not forgotten: it has
  // the focus again once it is active, unless another took it.
  return s && s->isActiveAndEnabled() ? s : nullptr;
}

// Both flags are updated before either callback runs. OnDeselect may move the focus itself, in
// which case the check at the end skips OnSelect for an element that no longer has it.
void UiSystem::SetFocus(Selectable* s) {
  Selectable* old = focused_.get();
  if (old == s) return;
  focused_ = s;
  if (s) s->focused_ = true;
  if (old) {
    old->focused_ = false;
    old->OnDeselect();
  }
  if (s && focused_.get() == s) s->OnSelect();
}

void UiSystem::InjectKey(UiKey key) {
  Layout(false);
  Selectable* f = focused();
  // While a field captures keys, only that field is offered the key, not the focused element. A
  // key it declines goes on to the general handling below.
  if (InputField* field = editing_.get(); field && field->CapturesKeys()) {
    if (field->OnKey(key)) return;
  } else if (f && f->CapturesKeys() && f->OnKey(key)) {
    return;
  }
  switch (key) {
    case UiKey::Up:
      return Move(MoveDirection::Up);
    case UiKey::Down:
      return Move(MoveDirection::Down);
    case UiKey::Left:
      return Move(MoveDirection::Left);
    case UiKey::Right:
      return Move(MoveDirection::Right);
    case UiKey::Submit:
      if (f && f->IsInteractable()) {
        focusVisible_ = true;
        f->OnSubmit();
      }
      return;
    case UiKey::Cancel:
      // The focused element may use Cancel for itself; only otherwise does the game hear it as
      // back.
      if (f && f->OnCancel()) return;
      onBack.Invoke();
      return;
    default:
      return;
  }
}

void UiSystem::InjectText(std::string_view utf8) {
  if (InputField* field = editing_.get()) field->OnText(utf8);
}

void UiSystem::Move(MoveDirection dir) {
  focusVisible_ = true;
  Selectable* f = focused();
  if (!f) {
    // With nothing focused, the first arrow press only places the focus, whatever its direction.
    SetFocus(FirstSelectable());
    return;
  }
  // An element may use the direction itself, and then the focus stays.
  if (f->OnMove(dir)) return;
  if (Selectable* next = FindNeighbour(*f, dir)) SetFocus(next);
}

// Searches the topmost canvas first, as Raycast does, but within a canvas takes the first usable
// element in tree order rather than the last drawn.
Selectable* UiSystem::FirstSelectable() const {
  for (int overlay = 1; overlay >= 0; --overlay)
    for (auto pass = passes_.rbegin(); pass != passes_.rend(); ++pass) {
      if (((*pass)->canvas->drawCamera() == nullptr) != (overlay == 1)) continue;
      for (const auto& s : (*pass)->selectables)
        if (s && s->IsInteractable() && s->navigation.mode != Selectable::Navigation::Mode::None) return s.get();
    }
  return nullptr;
}

Selectable* UiSystem::FindNeighbour(Selectable& from, MoveDirection dir) const {
  using Mode = Selectable::Navigation::Mode;
  if (from.navigation.mode == Mode::None) return nullptr;
  // Explicit links are final: an empty or non-interactable one gives nullptr, with no fallback to
  // the search by position.
  if (from.navigation.mode == Mode::Explicit) {
    const Ref<Selectable>* pick = nullptr;
    switch (dir) {
      case MoveDirection::Up:
        pick = &from.navigation.selectOnUp;
        break;
      case MoveDirection::Down:
        pick = &from.navigation.selectOnDown;
        break;
      case MoveDirection::Left:
        pick = &from.navigation.selectOnLeft;
        break;
      case MoveDirection::Right:
        pick = &from.navigation.selectOnRight;
        break;
    }
    Selectable* s = pick->get();
    return s && s->IsInteractable() ? s : nullptr;
  }
  const RectTransform* fromRect = from.gameObject().GetComponent<RectTransform>();
  if (!fromRect) return nullptr;
  // Focus stays on the canvas it is on (a dialog over a menu keeps it).
  const Pass* home = nullptr;
  for (const auto& pass : passes_)
    for (const auto& s : pass->selectables)
      if (s.get() == &from) home = pass.get();
  if (!home) return nullptr;
  Vec2 d{0, 0};
  switch (dir) {
    case MoveDirection::Up:
      d = {0, -1};
      break;  // window y is down
    case MoveDirection::Down:
      d = {0, 1};
      break;
    case MoveDirection::Left:
      d = {-1, 0};
      break;
    case MoveDirection::Right:
      d = {1, 0};
      break;
  }
  // From the middle of the edge facing the way we go, any candidate ahead counts; the cheapest
  // is the one least far along that way plus twice its distance to the side, so a button
  // straight ahead beats a nearer one off at an angle.
  const UiRect& r = fromRect->screenRect();
  // d has one zero component, so this moves from the centre by half the width or half the height
  // only.
  const Vec2 start = r.center() + d * Vec2(r.width * 0.5f, r.height * 0.5f);
  Selectable* best = nullptr;
  float bestCost = 0.0f;
  for (const auto& ref : home->selectables) {
    Selectable* s = ref.get();
    if (!s || s == &from || !s->IsInteractable() || s->navigation.mode == Mode::None) continue;
    const RectTransform* rt = s->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    const Vec2 v = rt->screenRect().center() - start;
    const float along = v.x * d.x + v.y * d.y;
    if (along <= 0.0f) continue;
    // The second term is the sideways distance. Going right from (100, 100), a centre at (200,
    // 100) costs 100, while one at (160, 140) costs 60 + 2 * 40 = 140 and loses.
    const float cost = along + 2.0f * std::abs(v.x * d.y - v.y * d.x);
    // On equal cost the element listed earlier in the tree is kept, so the choice is repeatable.
    if (!best || cost < bestCost) {
      bestCost = cost;
      best = s;
    }
  }
  return best;
}

}  // namespace ks
