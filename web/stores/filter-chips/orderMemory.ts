// The order memory of a place over its order setting.

import type { PlatformAdapter } from '../../platform/adapter/types';
import type { OrderSetting } from '../../platform/settings/setting';
import type { OrderMemory, RememberedOrder } from './types';

export function orderMemoryOf<F extends string>(adapter: PlatformAdapter, setting: OrderSetting<F>): OrderMemory {
  return {
    read: () => {
      const { sortBy, sortDirection, groupBy } = setting.get(adapter);
      return { sortBy: sortBy as RememberedOrder['sortBy'], sortDirection, groupBy };
    },
    write: ({ sortBy, sortDirection, groupBy }) => {
      const field = sortBy !== null && (setting.sortFields as readonly string[]).includes(sortBy) ? (sortBy as F) : null;
      setting.set(adapter, { sortBy: field, sortDirection, groupBy });
    },
  };
}
