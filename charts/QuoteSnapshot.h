#pragma once

// The latest quote of the shown stock, as the quote box and the minute chart read it.
struct TQuoteSnapshot
{
    double Time = 0;        // day number of the snapshot; nothing reads it
    float PrevClose = 0;
    float Price = 0;
    float Open = 0;
    float High = 0;
    float Low = 0;
    float Volume = 0;
    float Value12 = 0;      // stored as received; nothing reads it
    float Value11 = 0;      // stored as received; nothing reads it
    float Bids[10] = {};    // [0] is the best bid
    float Asks[10] = {};    // [0] is the best ask
};
