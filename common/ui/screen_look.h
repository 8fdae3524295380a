#pragma once

#include <QIcon>
#include <QPixmap>
#include <optional>

class QWidget;

namespace quarvel {

// The program background picture of a style (1..3); a null pixmap for 0.
QPixmap BackgroundPicture(int style);
// The colour that goes with a background picture (1..3), for the
// surfaces a picture does not cover; nullopt for 0.
std::optional<QColor> BackgroundColour(int style);
// The program's icon, on every window.
QIcon ProgramIcon();
// The picture behind the main window's own area ("Immagine sfondo programma").
QPixmap MainWindowPicture();

// What every screen does on opening: the program background, when the
// environment parameters choose one.
void ApplyScreenBackground(QWidget* screen);
// Centred on the screen.
void CentreOnScreen(QWidget* window);
// Centred horizontally, the top edge at one eighth of the free height.
void PlaceAtOneEighth(QWidget* window);
// Closes a screen, with the child window that holds it.
void CloseScreen(QWidget* screen);

// Twips (1/1440 inch) to pixels on the screen `widget` is on.
int TwipsToPixels(const QWidget* widget, int twips);
int PixelsToTwips(const QWidget* widget, int pixels);

}  // namespace quarvel
