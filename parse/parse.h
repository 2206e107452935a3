// The command interpreter: the prompt, the verb table, reading one command,
// and carrying it out.
#pragma once

#include <string>

#include "world/map.h"

// Prompts and reads one command: a verb word, kept whole, and for the verbs
// that take one (move, use, unlock, eat, drink, drop, get, throw) an object
// (at most 30 characters) from the rest of the line. Gives 1 for "quit" and at the end of standard
// input, else 0 (also for a word that is no verb, which has then been answered).
int Check_Parse(std::string* verb, char* object);
// 1 when the word is a verb; otherwise says "\nDunno how to <word>" and gives 0.
int Check_Verb(const std::string& verb);
// 1 when the verb takes an object.
int Check_Object(const std::string& verb);
// Carries out a command. 1 when the verb is in the table, 0 otherwise (after
// the fallback reply).
int Command_Call(const std::string& verb, const char* object, const VisitMap* map);
