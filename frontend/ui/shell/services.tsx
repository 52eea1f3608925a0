import { createContext, useContext, type ReactNode } from "react";
import type { InstallerEngine } from "../../engine";
import type { Telemetry } from "../../telemetry";

/** What the screens work with: the page's one engine and its telemetry, made at load time. */
export interface Services {
  engine: InstallerEngine;
  telemetry: Telemetry;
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
