import { createContext, useContext, type ReactNode } from 'react';
import type { PlatformAdapter } from './types';

const PlatformAdapterContext = createContext<PlatformAdapter | null>(null);

/** Hands the page's adapter down to its components. */
export function PlatformAdapterProvider({ adapter, children }: { adapter: PlatformAdapter; children?: ReactNode }) {
  return <PlatformAdapterContext.Provider value={adapter}>{children}</PlatformAdapterContext.Provider>;
}

/** The page's adapter, or null outside the provider. */
export function useOptionalPlatformAdapter(): PlatformAdapter | null {
  return useContext(PlatformAdapterContext);
}

export function usePlatformAdapter(): PlatformAdapter {
  const adapter = useContext(PlatformAdapterContext);
  if (adapter === null) throw new Error('usePlatformAdapter must be used within PlatformAdapterProvider');
  return adapter;
}
