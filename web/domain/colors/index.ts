// Colours: the colour keys, the colour of entities, pinned colours and the user's colour names.

export * from './colorKeys';
export * from './entityColor';
export * from './colorNamesRepository';
export * from './pinnedColorsRepository';
export * from './colorDisplayName';
export * from './colorGroups';
