// The story's part of the level scene: for each story level its car, start, pick-up with the
// waiting passenger, destination, cutscene cameras and cast, and the captions, dialogue panels
// and fades over the screen. Only the running story level's objects are shown.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/primitive.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/guidance/move_to.h"
#include "game/guidance/person_body.h"
#include "game/level/ending_shot.h"
#include "game/level/glide.h"
#include "game/level/screen_fade.h"
#include "game/level/show_gas_btn.h"
#include "scenes/content/level_plan.h"
#include "scenes/content/story_script.h"
#include "scenes/level_scene_parts.h"
#include "scenes/player_car.h"
#include "scenes/ui_kit.h"

namespace scenes::level_scene {

using game::GameManager;
using game::PersonLook;
namespace colors = ui::colors;

namespace {

// The cast.
constexpr PersonLook kSam{
    {0.95f, 0.55f, 0.1f, 1}, {0.2f, 0.25f, 0.4f, 1}, {0.8f, 0.6f, 0.45f, 1}, 1.0f, false};
constexpr PersonLook kSamOnStage{
    {0.1f, 0.1f, 0.12f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.8f, 0.6f, 0.45f, 1}, 1.0f, false};
constexpr PersonLook kMia{
    {0.3f, 0.75f, 0.7f, 1}, {0.35f, 0.2f, 0.4f, 1}, {0.55f, 0.38f, 0.27f, 1}, 0.95f, true};
constexpr PersonLook kLandlady{
    {0.7f, 0.3f, 0.5f, 1}, {0.3f, 0.3f, 0.35f, 1}, {0.96f, 0.8f, 0.66f, 1}, 0.93f, true};
constexpr PersonLook kLandladysSon{
    {0.2f, 0.5f, 0.9f, 1}, {0.15f, 0.15f, 0.2f, 1}, {0.96f, 0.8f, 0.66f, 1}, 0.7f, false};
constexpr PersonLook kTowMan{
    {0.9f, 0.45f, 0.05f, 1}, {0.2f, 0.22f, 0.3f, 1}, {0.5f, 0.35f, 0.25f, 1}, 1.08f, false};
constexpr PersonLook kOldMechanic{
    {0.25f, 0.35f, 0.55f, 1}, {0.25f, 0.35f, 0.55f, 1}, {0.9f, 0.75f, 0.62f, 1}, 0.92f, false};

// Who waits at each story pick-up: Sam, Sam, Mia, Sam in his stage clothes.
constexpr std::array<PersonLook, 4> kStoryFares{kSam, kSam, kMia, kSamOnStage};

constexpr glm::vec3 kUp{0, 1, 0};

engine::GameObject& person(engine::GameObject& parent, const std::string& name,
                           const PersonLook& look, glm::vec3 at, glm::vec3 facing, bool active) {
    auto& who = parent.createChild(name);
    who.transform().setPosition(at);
    who.transform().lookAt(at + facing);
    who.addComponent<game::Gait>().limbs = game::buildPerson(who, look);
    who.setActive(active);
    return who;
}

// Someone who walks from `from` to `to` over `seconds` each time they are shown.
engine::GameObject& walker(engine::GameObject& parent, const std::string& name,
                           const PersonLook& look, glm::vec3 from, glm::vec3 to, float seconds) {
    auto& who = person(parent, name, look, from, to - from, false);
    auto& walk = who.addComponent<game::Glide>();
    walk.from = from;
    walk.to = to;
    walk.seconds = seconds;
    return who;
}

// A cutscene camera gliding from `from` to `to` while it looks at `subject`.
engine::GameObject& shot(engine::GameObject& parent, const std::string& name, glm::vec3 from,
                         glm::vec3 to, glm::vec3 subject, float seconds) {
    auto& view = parent.createChild(name);
    view.addComponent<engine::Camera>().depth = 3.0f;
    auto& glide = view.addComponent<game::Glide>();
    glide.from = from;
    glide.to = to;
    glide.lookAt = subject;
    glide.seconds = seconds;
    view.transform().setPosition(from);
    view.transform().lookAt(subject);
    view.setActive(false);
    return view;
}

// A story ending's camera: it frames the story car where it stopped with the places of the
// ending's cast, whatever side the car came in from.
engine::GameObject& endingShot(engine::GameObject& parent, const std::string& name,
                               engine::GameObject& car, std::vector<glm::vec3> cast) {
    auto& view = parent.createChild(name);
    view.addComponent<engine::Camera>().depth = 3.0f;
    auto& frame = view.addComponent<game::EndingShot>();
    frame.car = &car;
    // With no one else in shot, the cab (which goes with the win's popup) stays where it
    // opened, above the centre.
    if (cast.empty()) frame.raiseDegrees = frame.openingRaiseDegrees = 15.0f;
    frame.cast = std::move(cast);
    view.setActive(false);
    return view;
}

// A parked car to look at, without physics: a body, a cabin and four wheels.
engine::GameObject& propCar(engine::GameObject& parent, const std::string& name, glm::vec3 at,
                            glm::vec4 paint) {
    auto& car = parent.createChild(name);
    car.transform().setPosition(at);
    engine::addPrimitive(car, "Body", engine::MeshShape::Box, {0, 0.6f, 0}, {1.8f, 0.7f, 4.2f},
                         paint);
    engine::addPrimitive(car, "Cabin", engine::MeshShape::Box, {0, 1.2f, -0.2f},
                         {1.6f, 0.55f, 2.2f}, paint * glm::vec4{0.85f, 0.85f, 0.85f, 1});
    for (const float x : {-0.85f, 0.85f}) {
        for (const float z : {-1.35f, 1.35f}) {
            engine::addPrimitive(car, "Wheel", engine::MeshShape::Cylinder, {x, 0.35f, z},
                                 {0.7f, 0.25f, 0.7f}, {0.08f, 0.08f, 0.08f, 1})
                .gameObject()
                .transform()
                .setLocalEulerAngles({0, 0, 90});
        }
    }
    return car;
}

// The story's scenes round each level's start (s), pick-up (p) and destination (f).
void buildCutscenes(GameManager& gm, size_t level, engine::GameObject& root,
                    const content::RunPlan& plan, engine::GameObject& car) {
    const glm::vec3 s = plan.start;
    const glm::vec3 p = plan.pickup;
    const glm::vec3 f = plan.finish;
    const glm::vec3 street{-1, 0, 0};  // the pick-ups face the street on their west
    switch (level) {
        case 0:
            gm.camera1level2 = &shot(root, "camera1level2", s + glm::vec3{9, 5, -13},
                                     s + glm::vec3{5, 3, -9}, s + kUp, 9.0f);
            gm.phoneMan = &person(root, "phoneMan", kSam, p, street, false);
            gm.camera2level2 = &shot(root, "camera2level2", p + glm::vec3{-7, 2.2f, 3},
                                     p + glm::vec3{-4.5f, 1.8f, 2}, p + kUp * 1.4f, 7.0f);
            gm.manwalk = &walker(root, "manwalk", kSam, f + glm::vec3{1.5f, 0, 0},
                                 f + glm::vec3{10, 0, 3}, 7.0f);
            gm.final2camera = &endingShot(root, "final2camera", car,
                                          {f + glm::vec3{1.5f, 0, 0}, f + glm::vec3{10, 0, 3}});
            break;
        case 1:
            gm.camera1 = &shot(root, "camera1", s + glm::vec3{22, 26, -32},
                               s + glm::vec3{8, 9, -14}, s, 5.0f);
            gm.boy =
                &person(root, "boy", kLandladysSon, p + glm::vec3{0.8f, 0, 1.3f}, street, true);
            gm.public1 =
                &person(root, "public1", kLandlady, p + glm::vec3{1.3f, 0, -0.9f}, street, true);
            {
                // The landlady and her son, seeing Sam off from the doorway.
                auto& farewell = root.createChild("public2");
                person(farewell, "Landlady", kLandlady, p + glm::vec3{2.5f, 0, 0.6f}, street, true);
                person(farewell, "Son", kLandladysSon, p + glm::vec3{2.4f, 0, -0.4f}, street, true);
                farewell.setActive(false);
                gm.public2 = &farewell;
            }
            gm.camera1level1 = &endingShot(root, "camera1level1", car, {});
            break;
        case 2:
            gm.redcar = &propCar(root, "redcar", p + glm::vec3{-3.6f, 0, 2}, {0.8f, 0.1f, 0.1f, 1});
            gm.camera1level3 =
                &shot(root, "camera1level3", p + glm::vec3{-13, 3.5f, -11},
                      p + glm::vec3{-10, 2.5f, -7}, p + glm::vec3{-3, 0.8f, 1}, 12.0f);
            gm.man1 = &person(root, "man1", kTowMan, p + glm::vec3{-1.8f, 0, 4.2f},
                              glm::vec3{-1, 0, -1}, false);
            gm.camera2level3 = &shot(root, "camera2level3", s + glm::vec3{7, 2.8f, 7},
                                     s + glm::vec3{5, 2.2f, 5}, s + kUp * 0.8f, 6.0f);
            {
                // The spare cab rolls out of the depot towards the camera.
                auto& spare = propCar(root, "taxi", s + glm::vec3{0, 0, -14}, colors::kAccent);
                auto& roll = spare.addComponent<game::Glide>();
                roll.from = s + glm::vec3{0, 0, -14};
                roll.to = s;
                roll.seconds = 5.0f;
                spare.setActive(false);
                gm.taxi = &spare;
            }
            gm.camera3level3 = &shot(root, "camera3level3", s + glm::vec3{-7, 2, 5},
                                     s + glm::vec3{-6, 1.8f, 3}, s + glm::vec3{0, 0.8f, -5}, 7.0f);
            gm.oldman1 = &person(root, "oldman1", kOldMechanic, f + glm::vec3{3, 0, 3},
                                 glm::vec3{-1, 0, -1}, false);
            gm.oldman2 = &walker(root, "oldman2", kOldMechanic, f + glm::vec3{7, 0, 6},
                                 f + glm::vec3{2.2f, 0, 1.6f}, 4.0f);
            gm.camera4level3 = &endingShot(root, "camera4level3", car,
                                           {f + glm::vec3{7, 0, 6}, f + glm::vec3{2.2f, 0, 1.6f}});
            break;
        case 3:
            gm.camera1level4 = &shot(root, "camera1level4", p + glm::vec3{-9, 2.5f, -6},
                                     p + glm::vec3{-7, 2.2f, -4}, p + kUp * 1.2f, 6.0f);
            gm.camera2level4 = &shot(root, "camera2level4", f + glm::vec3{14, 9, 14},
                                     f + glm::vec3{9, 6, 9}, f, 4.0f);
            gm.camera3level4 = &endingShot(root, "camera3level4", car, {});
            break;
        default:
            break;  // the last story level is a drive without cutscenes
    }
}

// A story car: the drivable cab, its arrow, where its passenger boards, its boarding camera and
// the passenger seated inside.
engine::GameObject& storyCar(engine::Scene& scene, GameManager& gm, engine::GameObject& parent,
                             size_t level) {
    auto& car = buildPlayerCar(scene, &parent, indexed("vehicle", level), content::kCars[0]);
    car.addComponent<game::ShowGasBtn>().gm = &gm;
    switchOffControls(car);
    buildDoorReach(car);
    auto& view = car.createChild("AnimCamera");
    view.transform().setLocalPosition({-6.0f, 2.6f, 5.0f});
    view.transform().lookAt(car.transform().position() + glm::vec3{-1.2f, 0.9f, -0.3f});
    view.addComponent<engine::Camera>().depth = 3.0f;
    view.setActive(false);
    gm.AnimCameraStory.push_back(&view);
    auto& seated = car.createChild("Seated");
    if (level < kStoryFares.size()) {
        game::buildPerson(seated, kStoryFares[level]);
        seated.transform().setLocalPosition({-0.4f, -0.35f, -0.7f});
        seated.transform().setLocalScale(glm::vec3{kStoryFares[level].height * 0.8f});
    }
    seated.setActive(false);
    gm.InplayerStory.push_back(&seated);
    car.setActive(false);
    gm.vehicle.push_back(&car);
    gm.DirArrowStory.push_back(&arrowAbove(car, indexed("DirArrowStory", level)));
    return car;
}

}  // namespace

void buildStory(engine::Scene& scene, GameManager& gm, const content::CityLayout& city) {
    const auto story = content::storyPlans(city);
    auto& storyRoot = scene.createObject("Story");
    for (size_t s = 0; s < story.size(); ++s) {
        // Story mode shows the objects of its own story level; level mode none of them, so
        // that no story pick-up beacon or minimap dot shows in a level-mode level.
        auto& objects = storyRoot.createChild(indexed("StoryLevel", s));
        gm.StoryLevel.push_back(&objects);
        auto& start = pose(storyRoot, indexed("startposition", s), story[s].start);
        start.setActive(false);
        gm.startposition.push_back(&start);

        auto& car = storyCar(scene, gm, storyRoot, s);
        auto& pickup = storyRoot.createChild(indexed("Endposition", s));
        pickup.transform().setPosition(story[s].pickup);
        if (s < kStoryFares.size()) {
            buildPickUp(pickup, kStoryFares[s]);
            // The passenger walks (story level 0) to the door of this level's car.
            auto* walk = pickup.child(0)->getComponent<game::MoveTo>();
            for (size_t k = 0; k < story.size(); ++k)
                walk->goal1.push_back(k == s ? car.findChild("DoorTarget") : nullptr);
        }
        markWith(pickup, story[s].pickup, "person", {1.0f, 0.8f, 0.1f, 1}, 5.0f);
        pickup.setTag("Parking");
        bobbingMarker(pickup, 5.0f, {1.0f, 0.8f, 0.1f, 1});
        pickup.setActive(false);
        gm.Endposition.push_back(&pickup);

        auto& destination = marker(storyRoot, indexed("finalPosition", s), story[s].finish, "flag",
                                   {0.1f, 0.9f, 0.2f, 1}, 7.0f);
        destination.setTag("finishline");
        buildFinishZone(destination);
        destination.setActive(false);  // the story shows it after the pick-up
        gm.finalPosition.push_back(&destination);

        buildCutscenes(gm, s, objects, story[s], car);
        objects.setActive(false);
    }
}

void buildStoryOverlay(engine::Scene& scene, GameManager& gm) {
    auto& layer = ui::canvas(scene, "StoryCanvas", 25);
    const std::array<engine::Ref<engine::GameObject>*, 5> captionFields{
        &gm.text4, &gm.TextgoHospital, &gm.text1, &gm.text2, &gm.text3};
    for (size_t k = 0; k < content::kStoryCaptions.size(); ++k) {
        const auto& caption = content::kStoryCaptions[k];
        // Two captions can show at once (text1 over text2): each has its own line.
        const float y = k == 3 ? 300.0f : 220.0f;
        auto& band = ui::panel(layer, caption.object, {0, y}, {1100, 70}, {0, 0, 0, 0.6f}, "");
        ui::label(band, "Words", caption.text, {0, 0}, {1060, 64}, 30);
        band.setActive(false);
        *captionFields[k] = &band;
    }
    const std::array<engine::Ref<engine::GameObject>*, 4> panelFields{&gm.panel1, &gm.panel2,
                                                                      &gm.panel3, &gm.panel4};
    const std::array kContinue{ENGINE_OP(GameManager, ok1), ENGINE_OP(GameManager, ok2),
                               ENGINE_OP(GameManager, ok22), ENGINE_OP(GameManager, ok44)};
    for (size_t k = 0; k < content::kStoryPanels.size(); ++k) {
        const auto& text = content::kStoryPanels[k];
        auto& panel = ui::popup(layer, text.object, text.title, {720, 340});
        auto& card = ui::cardOf(panel);
        ui::label(card, "Body", text.body, {0, -10}, {640, 170}, 28);
        auto& next = ui::button(card, "Ok", text.button, {0, 120}, {260, 70}, colors::kGo);
        next.bind(gm, kContinue[k]);
        next.bindSetActive(panel, false);  // the panel goes as its scene carries on
        *panelFields[k] = &panel;
    }
    for (const char* name : {"fdpanel", "fdpanel1"}) {
        auto& fade = ui::panel(layer, name, {0, 0}, {1280, 720}, {0, 0, 0, 1}, "");
        fade.getComponent<engine::RectTransform>()->cover();
        // A fade only covers the view: the win's popup can come up under its last moments,
        // and time stopped there would leave the fade, and a press-catching panel, for good.
        fade.getComponent<engine::Image>()->raycastTarget = false;
        fade.addComponent<engine::Animator>();
        fade.addComponent<game::ScreenFade>();
        fade.setActive(false);
    }
    gm.fdpanelObject = layer.findChild("fdpanel");
    gm.fdpanel1Object = layer.findChild("fdpanel1");
    // The endings cut under the story's fade and bring the picture up as soon as the cut is
    // done, so that the arrival shows before the win's popup.
    for (engine::GameObject* ending : {gm.final2camera.get(), gm.camera1level1.get(),
                                       gm.camera4level3.get(), gm.camera3level4.get()}) {
        if (auto* frame = ending ? ending->getComponent<game::EndingShot>() : nullptr)
            frame->fade = gm.fdpanel1Object.get();
    }
}

}  // namespace scenes::level_scene
