// Colours: pinned colours and the user's colour names.

export * from './colorNamesRepository';
export * from './pinnedColorsRepository';
