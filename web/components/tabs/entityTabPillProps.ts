import type { TabRef } from '../../domain/workspace';

/** What the strip gives a note's or a drawing's pill. */
export interface EntityTabPillProps {
  readonly groupId: string;
  readonly id: string;
  readonly tabKeyValue: string;
  readonly active: boolean;
  readonly isPreview: boolean;
  readonly onContextMenu: (tab: TabRef, x: number, y: number) => void;
  readonly registerRef: (key: string, element: HTMLElement | null) => void;
  readonly onBeforeClose: (key: string) => void;
}
