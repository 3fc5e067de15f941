#include "Scene.h"

#include "SceneObject.h"
#include "surfaces/KivSurface.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <cstring>

Scene* CurrentScene = nullptr;

namespace {

// Fills the screen's clip rectangle with colour 0, as SDL_FillRect would.
// Colour 0 is all zero bytes in any pixel format, so each row is zeroed
// with memset instead of being stored a pixel pair at a time.
void clearScreen() {
    SDL_Rect area;
    SDL_GetClipRect(Screen, &area);
    // The pixels may only be touched while the surface is locked; when the lock fails, this frame
    // is drawn over the old contents.
    if (area.w == 0 || area.h == 0 || SDL_LockSurface(Screen) < 0) return;
    const size_t bytesPerPixel = Screen->format->BytesPerPixel;
    // Rows are stepped by pitch, which can be larger than the visible width in bytes. With a clip
    // origin of 10,5, a pitch of 1280 and 2 bytes per pixel, the first row starts at 5 * 1280 + 10
    // * 2 = 6420.
    auto* row = static_cast<uint8_t*>(Screen->pixels) + area.y * Screen->pitch + area.x * bytesPerPixel;
    const size_t rowBytes = area.w * bytesPerPixel;
    for (int y = 0; y < area.h; ++y, row += Screen->pitch) std::memset(row, 0, rowBytes);
    SDL_UnlockSurface(Screen);
}

}  // namespace

Scene::Scene() {
    CurrentScene = this;
    objectLock = SDL_CreateMutex();
}

Scene::~Scene() = default;

bool Scene::init() {
    srand(ticks());
    running = true;
    return true;
}

bool Scene::end() {
    if (objectLock) SDL_DestroyMutex(objectLock);
    objectLock = nullptr;
    for (KivSurface* surface : surfaces) delete surface;
    surfaces.clear();
    for (Viewport* viewport : viewports) delete viewport;
    viewports.clear();
    for (auto& entry : objects) delete entry.first;
    objects.clear();
    delete background;
    background = nullptr;
    // Another scene's constructor may already have put itself here, and that pointer must survive.
    if (CurrentScene == this) CurrentScene = nullptr;
    // No member may be touched after this point, by this method or by its caller.
    delete this;
    return true;
}

void Scene::run() {
    uint32_t due = ticks();
    while (running) {
        waitUntil(due);
        if (!running) break;
        ++framesRun;
        // Input is taken between the frame's parts too: none of them keeps
        // an input waiting longer than its own work.
        update();
        devices().pumpEvents();
        render();
        devices().pumpEvents();
        idle();
        // Each frame is due a period after the last one was: a sleep that
        // wakes late does not put the next one off. A frame that ran over
        // its period is followed at once, not by a burst to catch up.
        due += FramePeriod;
        if (static_cast<int32_t>(ticks() - due) > 0) due = ticks();
    }
    end();
}

void Scene::waitUntil(uint32_t due) {
    // Input is taken on every turn, so that each press is dated within a
    // turn of its arrival, however long the wait.
    for (;;) {
        devices().pumpEvents();
        const int32_t left = static_cast<int32_t>(due - ticks());
        if (left <= 0 || !running) return;
        devices().pause(static_cast<uint32_t>(left));
    }
}

bool Scene::update() {
    volumeBar.update(*this);
    commandEdges.clear();
    SDL_Event event;
    devices().pumpEvents();
    while (devices().pollEvent(&event, &eventAt)) handleEvent(event);
    resolveDirections();
    objectPass();
    for (size_t i = HeldCommands.size(); i-- > 0;) {
        if (HeldCommands[i]->repeat == 0) HeldCommands.erase(HeldCommands.begin() + i);
    }
    releaseTaps();
    return true;
}

// Gives each object the held commands aimed at it and then its update. Once an object has been
// removed by its own handler, currentRemoved stops the inner loop before objects[cursor] is read
// again, since cursor may then be -1.
void Scene::objectPass() {
    if (objectLock) SDL_mutexP(objectLock);
    for (cursor = 0; cursor < static_cast<long>(objects.size()); ++cursor) {
        currentRemoved = false;
        // The object is fetched afresh for every call: handlers may add or remove objects.
        for (size_t h = 0; h < HeldCommands.size() && !currentRemoved; ++h) {
            SceneObject* object = objects[cursor].first;
            if (HeldCommands[h]->target == object->inputId) object->handleInput(HeldCommands[h]);
        }
        // A handler that removed the object itself leaves cursor on the
        // previous entry; the increment then moves on to the next one.
        if (!currentRemoved) objects[cursor].first->update();
    }
    currentRemoved = false;
    if (objectLock) SDL_mutexV(objectLock);
}

// Only clears the flag: the pass in progress runs to its end, with render() drawing nothing, and
// run() then leaves its loop.
void Scene::quit() { running = false; }

bool Scene::playMusic(const std::string& path, uint16_t count) {
    return playMusicFile(path, count);
}

// Keeps cursor on the same object when the list shrinks. With cursor at 3, removing entry 1 moves
// it to 2, where the current object now is; removing entry 3 itself also gives 2, but sets
// currentRemoved so that the pass leaves the deleted object alone.
bool Scene::removeObject(SceneObject* object) {
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].first != object) continue;
        const long at = static_cast<long>(i);
        if (cursor == at) currentRemoved = true;
        if (cursor >= at) --cursor;
        delete object;
        objects.erase(objects.begin() + i);
        return true;
    }
    return false;
}

bool Scene::addObject(SceneObject* object, int32_t layer) {
    // Indices and counts are 16-bit: a full list takes no more objects.
    if (objects.size() >= UINT16_MAX) {
        delete object;
        return false;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        // Stops at the first entry of an equal or higher layer. With layers 1, 2, 2, 5, a new
        // object of layer 2 goes in at index 1, ahead of its equals.
        if (objects[i].second < layer) continue;
        objects.insert(objects.begin() + i, {object, layer});
        // The current object has moved up one place; without this step the pass would serve it
        // twice. The new object waits for the next pass.
        if (static_cast<long>(i) <= cursor) ++cursor;
        return true;
    }
    objects.push_back({object, layer});
    return true;
}

bool Scene::setBackground(KivSurface* surface) {
    // Setting the present background again must not delete it.
    if (background != surface) delete background;
    background = surface;
    return true;
}

bool Scene::stopMusic() { return ::stopMusic(); }

void Scene::addViewport(int x, int y, int width, int height, int minX, int minY,
                          int worldWidth, int worldHeight, SceneObject* target, int cameraX,
                          int cameraY) {
    auto* viewport = new Viewport;
    viewport->target = target;
    viewport->minX = static_cast<int16_t>(minX);
    viewport->minY = static_cast<int16_t>(minY);
    // The furthest camera position that still shows only world: a world 1000 wide in a view 320
    // wide stops at 680.
    viewport->maxX = static_cast<int16_t>(worldWidth - width);
    viewport->maxY = static_cast<int16_t>(worldHeight - height);
    viewport->viewX = static_cast<int16_t>(x);
    viewport->viewY = static_cast<int16_t>(y);
    viewport->viewWidth = static_cast<uint16_t>(width);
    viewport->viewHeight = static_cast<uint16_t>(height);
    viewport->cameraX = cameraX;
    viewport->cameraY = cameraY;
    viewports.push_back(viewport);
}

uint16_t Scene::objectCount() const { return static_cast<uint16_t>(objects.size()); }

// There is no range check; index must be below objectCount().
SceneObject* Scene::objectAt(uint16_t index) const { return objects[index].first; }

void Scene::render() {
    if (!running || !Screen) return;
    if (background && background->surface) {
        SDL_BlitSurface(background->surface, nullptr, Screen, nullptr);
    } else {
        clearScreen();
    }
    if (objectLock) SDL_mutexP(objectLock);
    for (cursor = 0; cursor < static_cast<long>(objects.size()); ++cursor) {
        SceneObject* object = objects[cursor].first;
        // When advanceFrame() returns false the timer stays due, so the object is asked again on
        // the next render.
        if (object->shown && object->frameDelay != 0 && object->nextFrameTime <= ticks()) {
            if (object->advanceFrame()) object->nextFrameTime = ticks() + object->frameDelay;
        }
    }
    for (Viewport* viewport : viewports) drawViewport(*viewport);
    // Screen-fixed objects come after all viewports and so lie on top, at their own x and y with
    // no camera offset. The shown flag is not consulted in this loop.
    for (uint16_t i = 0; i < objectCount(); ++i) {
        SceneObject* object = objects[i].first;
        if (!object->screenFixed) continue;
        if (object->frameDelay != 0 && object->nextFrameTime <= ticks()) {
            if (object->advanceFrame()) object->nextFrameTime = ticks() + object->frameDelay;
        }
        drawObject(*object, object->x, object->y);
    }
    if (objectLock) SDL_mutexV(objectLock);
    presentScreen(holding);
}

void Scene::drawViewport(Viewport& viewport) {
    // Centres the camera on the target and then clamps it to the world. A target at x 500 with
    // width 40 in a view 320 wide gives 520 - 160 = 360. Without a target the camera stays where
    // it was put.
    if (SceneObject* target = viewport.target) {
        viewport.cameraX = (target->x + target->width / 2) - viewport.viewWidth / 2;
        viewport.cameraY = (target->y + target->height / 2) - viewport.viewHeight / 2;
        if (viewport.cameraX < viewport.minX) {
            viewport.cameraX = viewport.minX;
        } else if (viewport.cameraX > viewport.maxX) {
            viewport.cameraX = viewport.maxX;
        }
        if (viewport.cameraY < viewport.minY) {
            viewport.cameraY = viewport.minY;
        } else if (viewport.cameraY > viewport.maxY) {
            viewport.cameraY = viewport.maxY;
        }
    }
    // The clip rectangle cuts objects at the viewport's edge; the old one is put back so that
    // later drawing is not confined to this view.
    SDL_Rect saved;
    SDL_GetClipRect(Screen, &saved);
    SDL_Rect view{viewport.viewX, viewport.viewY, viewport.viewWidth, viewport.viewHeight};
    SDL_SetClipRect(Screen, &view);
    for (uint16_t i = 0; i < objectCount(); ++i) {
        const SceneObject* object = objects[i].first;
        if (!object->shown || object->screenFixed) continue;
        const int dx = static_cast<int16_t>(object->x - viewport.cameraX);
        const int dy = static_cast<int16_t>(object->y - viewport.cameraY);
        // Skips objects wholly outside the view. On the right and bottom the test allows one extra
        // object size: with width 40 and a view of 320, skipping starts at dx 360, and the clip
        // rectangle hides what lies between.
        if (dx - object->width >= viewport.viewWidth || dy - object->height >= viewport.viewHeight ||
            dx + object->width <= 0 || dy + object->height <= 0) {
            continue;
        }
        drawObject(*object, viewport.viewX + dx, viewport.viewY + dy);
    }
    SDL_SetClipRect(Screen, &saved);
}

void Scene::drawObject(const SceneObject& object, int screenX, int screenY) {
    // A frame outside the list, or one on a sheet that failed to load, draws nothing.
    const Frame* frame = object.currentFrame();
    if (!frame || !frame->sheet || !frame->sheet->surface) return;
    SDL_Rect source{static_cast<Sint16>(frame->x), static_cast<Sint16>(frame->y),
                    static_cast<Uint16>(frame->width), static_cast<Uint16>(frame->height)};
    frame->sheet->blit(source, Screen, screenX, screenY);
}
