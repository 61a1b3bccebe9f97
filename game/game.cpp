// The game: start-up and error log (tarnwing), video start-up (twdivideo),
// settings, roster and menus (twmenu), the game loop and missions (twopgame),
// planes (twopplane), weapons (twopweapon), ground objects and vehicles
// (twopgroundobject, twopaiground) and the landscape (twopbsplandscape), one
// source unit per module, written against the framework's classes and the
// rendering layer. Its modules arrive with their own files.
