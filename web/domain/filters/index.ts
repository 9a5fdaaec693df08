// Pure rules of the filter chips panel and the saved filters screens.

export * from './hashTag';
export * from './chipCounts';
export * from './filterNames';
export * from './chipFocus';
export * from './sidebarEntries';
