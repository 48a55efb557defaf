#pragma once

class QWidget;

// The busy window around a request the user waits for. ShowSoapStatus shows it without
// blocking (owned by form once SoapStatusOwner is set) and disables the main window;
// HideSoapStatus closes the newest one, enables the main window again, and does nothing when
// none is shown.
void ShowSoapStatus(QWidget *form);
void HideSoapStatus();
