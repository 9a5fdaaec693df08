// The sidebar's navigation: which items it shows, in which order, and which one is active.

import type { NotesView } from '../../stores/notes-store';
import { GLYPHS } from '../kit/icons';

/** The places the sidebar's view items open; "opened" is the notes store's view "windows". */
export type SidebarView = 'notes' | 'opened' | 'trash';
/** Workspace pages that keep the navigation visible. */
export type WorkspacePage = 'notes' | 'tasks' | 'drawings';
/** What the sidebar shows: the navigation, a sub-page, or a workspace page with the navigation. */
export type SidebarPage = 'nav' | 'profile' | 'settings' | 'tags' | 'filters' | 'colors' | 'tasks' | 'drawings';

export type SidebarNavItem =
  | { readonly kind: 'view'; readonly key: string; readonly view: SidebarView; readonly labelKey: string; readonly glyph: number }
  | { readonly kind: 'page'; readonly key: string; readonly page: 'tasks' | 'drawings'; readonly labelKey: string; readonly glyph: number }
  | { readonly kind: 'divider'; readonly key: string };

export interface NavItemsInput {
  readonly tasksEnabled: boolean;
  readonly drawingsEnabled: boolean;
}

export function sidebarNavItems({ tasksEnabled, drawingsEnabled }: NavItemsInput): SidebarNavItem[] {
  const items: SidebarNavItem[] = [{ kind: 'view', key: 'notes', view: 'notes', labelKey: 'nav.notes', glyph: GLYPHS.notes }];
  if (tasksEnabled) {
    items.push({ kind: 'page', key: 'tasks', page: 'tasks', labelKey: 'nav.tasks', glyph: GLYPHS.tasks });
  }
  if (drawingsEnabled) {
    items.push({ kind: 'page', key: 'drawings', page: 'drawings', labelKey: 'nav.drawings', glyph: GLYPHS.drawings });
  }
  items.push(
    { kind: 'divider', key: 'divider-places' },
    { kind: 'view', key: 'opened', view: 'opened', labelKey: 'nav.opened', glyph: GLYPHS.opened },
    { kind: 'view', key: 'trash', view: 'trash', labelKey: 'nav.trash', glyph: GLYPHS.trash },
  );
  return items;
}

/** The notes store's view that a sidebar view item opens. */
export function storeViewOf(view: SidebarView): NotesView {
  return view === 'opened' ? 'windows' : view;
}

export interface ActiveInput {
  readonly sidebarPage: SidebarPage;
  readonly workspacePage: WorkspacePage;
  readonly storeView: NotesView;
  /** A sidebar shortcut (pinned filter, tag or colour) narrows the list. */
  readonly sidebarSelection: boolean;
}

export function isNavItemActive(item: SidebarNavItem, { sidebarPage, workspacePage, storeView, sidebarSelection }: ActiveInput): boolean {
  if (item.kind === 'divider') return false;
  if (item.kind === 'page') return sidebarPage === item.page;
  if (workspacePage !== 'notes' || sidebarSelection) return false;
  switch (item.view) {
    case 'notes':
      return storeView === 'notes' || storeView === 'archive';
    case 'opened':
      return storeView === 'windows';
    case 'trash':
      return storeView === 'trash';
  }
}
