#pragma once

// Shows the login dialog modally (created once, kept for the run). True when it closed with
// OK; otherwise the application is asked to close and the result is false.
bool ShowLoginForm();
