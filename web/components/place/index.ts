// The island frame of the list places: top bar, search field and content.
export { PlaceFrame } from './PlaceFrame';
export type { PlaceFrameProps } from './PlaceFrame';
export { TopBar } from './TopBar';
export type { ScopeAllToggle, TopBarProps } from './TopBar';
export type { SearchFieldSpec } from './SearchField';
export { isFindShortcut, latinKey } from './latinKey';
