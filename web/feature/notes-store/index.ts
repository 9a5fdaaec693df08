// The notes store of a page: lists, titles, saves, the workspace of tabs and the satellite windows.

export * from './types';
