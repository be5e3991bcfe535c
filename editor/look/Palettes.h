#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace murmel
{

// Interface colours.
namespace col
{
inline const juce::Colour pink   { 0xFFFFA6C9 };
inline const juce::Colour yellow { 0xFFFFE58A };
inline const juce::Colour peri   { 0xFFA9B4FF };
inline const juce::Colour mint   { 0xFF9EF0C9 };
inline const juce::Colour hot    { 0xFFFF6FAE };
inline const juce::Colour bg     { 0xFF1E1B22 };
inline const juce::Colour card   { 0xFF2A2631 };
inline const juce::Colour card2  { 0xFF38323F };
inline const juce::Colour text   { 0xFFF7F0FB };
inline const juce::Colour muted  { 0xFFD3C7E0 };
inline const juce::Colour ink    { 0xFF1B1030 };
} // namespace col

// Chocolate colours of the cards and the header board.
namespace choc
{
inline const juce::Colour milk       { 0xFF8A5534 };
inline const juce::Colour milkDark   { 0xFF5E3520 };
inline const juce::Colour ganache    { 0xFF2E1A12 };
inline const juce::Colour ganacheTop { 0xFF3D2318 };
inline const juce::Colour glue       { 0xFFF4F8FF };
inline const juce::Colour mask       { 0xFF10342D };
inline const juce::Colour maskDark   { 0xFF0B2621 };
inline const juce::Colour trace      { 0xFF1D5A4B };
inline const juce::Colour gold       { 0xFFD9A441 };
} // namespace choc

// The four candy colours that tabs, knobs and cards cycle through, by index.
inline const std::array<juce::Colour, 4> candies { col::pink, col::yellow, col::peri, col::mint };

} // namespace murmel
