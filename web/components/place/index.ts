// The island frame of the list places: top bar, search field and content.
export { PlaceFrame } from './PlaceFrame';
export type { ScopeAllToggle } from './TopBar';
