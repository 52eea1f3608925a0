import { createContext, useContext, type ReactNode } from "react";
import type { CloseRequests } from "../../bridge/window";
import type { InstallerEngine } from "../../engine";
import type { Telemetry } from "../../telemetry";

/**
 * What the screens work with, made at load time: the page's one engine, its telemetry, and the
 * window's close requests (with the close policy on them).
 */
export interface Services {
  engine: InstallerEngine;
  telemetry: Telemetry;
  closeRequests: CloseRequests;
}

const ServicesContext = createContext<Services | null>(null);

export function ServicesProvider({ services, children }: { services: Services; children: ReactNode }) {
  return <ServicesContext.Provider value={services}>{children}</ServicesContext.Provider>;
}

/** The services handed to the screens at the root. */
export function useServices(): Services {
  const services = useContext(ServicesContext);
  if (!services) throw new Error("the screens are drawn without their services");
  return services;
}
