import { createContext } from 'react';
import type { TabRef } from '../../domain/workspace';

export interface TabMenuRequest {
  readonly groupId: string;
  readonly tab: TabRef;
  readonly x: number;
  readonly y: number;
}

/** Opens the one tab context menu of the zone. */
export const TabMenuContext = createContext<(request: TabMenuRequest) => void>(() => {});
