// How the 320x240 screen reaches the player, and what the machine keeps to
// itself. Two implementations exist and the build links one: the handheld's
// (the video surface is the screen, shown as drawn) and the desktop's (an
// off-screen screen put into a scaled window every frame).
#pragma once

#include <SDL/SDL.h>
#include <cstdint>

// How the player holds the console to read a scene's picture: upright, or
// turned a quarter turn clockwise, so that the screen's left edge is at the
// top (the game's playfield, whose lanes run along the long edge). A scene
// says this about its own picture; what a presentation does with it is the
// presentation's business (the console is simply held that way).
enum class Holding : uint8_t { Upright, QuarterTurnClockwise };

// Shows the frame drawn into Screen; called by the scene's render at the
// end of every frame.
void presentScreen(Holding holding);

// The rest is called by the platform's bring-up and shutdown only.

// Before SDL starts: what the presentation takes from the machine beside
// SDL (the handheld: its button device, and SDL's dummy video driver to
// draw into, its own frame buffer showing the picture).
void openMachine();
// After SDL has stopped: gives back what openMachine took.
void closeMachine();

// Opens the display; returns the surface that becomes Screen, or none.
SDL_Surface* openScreen();
// Releases what openScreen made that SDL_Quit does not free.
void closeScreen();
// Opens the mixer in the console's audio format; the audio subsystem is up.
void openAudio();
// True when the event is the machine's own and must not reach the scenes.
bool presentationTakesEvent(const SDL_Event& event);
// The machine's kernel tick in milliseconds: a sleep lasts whole ticks, and
// up to one more than it asked for.
uint32_t kernelTickMs();
