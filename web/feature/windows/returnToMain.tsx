// A satellite page's way of handing its entity back to the main window.

import { createContext, useContext, type ReactNode } from 'react';

export type ReturnToMain = () => Promise<void>;

const ReturnToMainContext = createContext<ReturnToMain | null>(null);

export function ReturnToMainProvider({ value, children }: { value: ReturnToMain | null; children?: ReactNode }) {
  return <ReturnToMainContext.Provider value={value}>{children}</ReturnToMainContext.Provider>;
}

/** The page's return-to-main action, or null where there is none (the main window). */
export function useReturnToMain(): ReturnToMain | null {
  return useContext(ReturnToMainContext);
}
